# Shared helpers for the project's CMakeLists files.
include(GoogleTest)
enable_testing()

# snugglo_test(NAME SOURCES ... [LIBS ...]): a GoogleTest binary whose cases ctest lists one by one.
function(snugglo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${SNUGGLO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SNUGGLO_QUIET=1")
endfunction()
