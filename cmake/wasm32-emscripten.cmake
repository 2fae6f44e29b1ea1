# The browser build: Debian's Emscripten (package emscripten) compiles to
# WebAssembly, and the results run under Node (tests) or in a browser.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Under Node 20, emcc's JavaScript tools find Debian's acorn only through
# NODE_PATH; every compile and link is started with it, so a bare
# `ninja -C build-web` works as well as the preset.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1)

# Node 20's fetch() cannot load a file path, which Emscripten 3.1.6's loader
# would try first; without it the loader reads the .wasm from the disk.
find_program(GAUSS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GAUSS_NODE} --no-experimental-fetch CACHE STRING
    "Runs the build's programs" FORCE)
