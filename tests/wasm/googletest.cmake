# GoogleTest for the web build's suites (included by tests/CMakeLists.txt):
# Debian's sources of it (libgtest-dev ships them in /usr/src/googletest)
# compiled to WebAssembly. Each suite is one test that runs whole under Node
# (one process instead of one per case, as each start compiles the module),
# with the files of the machine (NODERAWFS), its environment and its locales.
set(GAUSS_GOOGLETEST_SOURCES /usr/src/googletest/googletest)
if(NOT EXISTS ${GAUSS_GOOGLETEST_SOURCES}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest's sources are missing: the tests need the test tier of the "
                      "installer (bash scripts/install-deps.sh test)")
endif()
add_library(gauss_web_gtest STATIC ${GAUSS_GOOGLETEST_SOURCES}/src/gtest-all.cc)
target_include_directories(gauss_web_gtest SYSTEM PUBLIC ${GAUSS_GOOGLETEST_SOURCES}/include
                           PRIVATE ${GAUSS_GOOGLETEST_SOURCES})
target_compile_options(gauss_web_gtest PRIVATE -w)
add_library(gauss_web_gtest_main STATIC ${GAUSS_GOOGLETEST_SOURCES}/src/gtest_main.cc)
target_link_libraries(gauss_web_gtest_main PUBLIC gauss_web_gtest)
target_compile_options(gauss_web_gtest_main PRIVATE -w)
add_library(GTest::gtest ALIAS gauss_web_gtest)
add_library(GTest::gtest_main ALIAS gauss_web_gtest_main)

add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                 "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/engine/node_environment.js")

# The C library's texts of system errors are musl's: a failed read says
# "I/O error" where glibc's says "Input/output error", which this case spells.
set(GAUSS_WEB_GTEST_ARGS_batch_tests --gtest_filter=-SystemReaderTest.AFailedReadNamesTheLineBeingRead)

include(GoogleTest)
function(gtest_discover_tests target)
  add_test(NAME ${target} COMMAND ${target} ${GAUSS_WEB_GTEST_ARGS_${target}})
endfunction()
