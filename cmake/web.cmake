# The browser build (the "web" preset, cmake/wasm32-emscripten.cmake): the
# libraries built for WebAssembly into the build tree, the flags every
# WebAssembly target takes, and the header-only libraries of the host that it
# may use.

# In WebAssembly long double is IEEE binary128, not the x87 format: the MPFR
# backend gives the 64-bit intermediates.
set(GAUSS_EXTENDED_BACKEND mpfr CACHE STRING "Extended-precision backend: auto, native or mpfr" FORCE)
set(GAUSS_WINDOW OFF CACHE STRING "Build the window programs and their tests (Qt 6): AUTO, ON or OFF" FORCE)

# GMP, MPFR, zlib, libzip and pugixml from Debian's sources, once per build
# tree (the script keeps a stamp of what it built and builds only what
# changed). GAUSS_WEB_DEPS may name a folder outside the tree that several
# trees share (the test command keeps one in the user's cache, so a fresh
# clone does not build them again).
set(GAUSS_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH
    "Where the libraries for WebAssembly are built and kept")
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-web-deps.sh ${GAUSS_WEB_DEPS}
                RESULT_VARIABLE deps_status)
if(NOT deps_status EQUAL 0)
  message(FATAL_ERROR "The libraries for WebAssembly could not be built (scripts/build-web-deps.sh)")
endif()
# pkg-config finds their .pc files alone, and CMake may take libraries from there.
set(ENV{PKG_CONFIG_LIBDIR} ${GAUSS_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${GAUSS_WEB_DEPS})

# The host's header-only libraries (CLI11, nlohmann-json), seen through a
# folder of their own: adding /usr/include itself would put glibc's headers
# before Emscripten's.
set(GAUSS_WEB_HOST_INCLUDE ${GAUSS_WEB_DEPS}/host-include)
file(MAKE_DIRECTORY ${GAUSS_WEB_HOST_INCLUDE})
foreach(folder CLI nlohmann)
  if(NOT EXISTS ${GAUSS_WEB_HOST_INCLUDE}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${GAUSS_WEB_HOST_INCLUDE}/${folder} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${GAUSS_WEB_HOST_INCLUDE})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)

# C++ exceptions are caught as on the desktop: the core's errors are the
# error box, and a lack of memory is std::bad_alloc.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1)

# The locale's decimal separator comes from the host (core/decimal_separator.cpp).
add_link_options("SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/engine/host_locale.js")

# What the C++ library of Emscripten 3.1.6 lacks of C++20 (std::bit_cast,
# std::to_chars of a double with a precision).
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/engine/libcxx_compat.h")
