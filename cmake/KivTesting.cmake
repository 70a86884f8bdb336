# GoogleTest: Debian's libgtest-dev natively; built from /usr/src/googletest with the cross compiler.
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  add_library(kiv_gtest INTERFACE)
  target_link_libraries(kiv_gtest INTERFACE gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  add_library(kiv_gtest INTERFACE)
  target_link_libraries(kiv_gtest INTERFACE GTest::gtest GTest::gtest_main)
endif()

# Test programs reach the tests' own helpers as "tests/<folder>/name.h" through this root, which
# holds a link to tests/ alone: the source root would open every core header to them, internal
# ones too, as "core/<folder>/name.h".
set(KIV_TESTS_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/tests-include")
if(NOT IS_SYMLINK "${KIV_TESTS_INCLUDE_ROOT}/tests")
  file(MAKE_DIRECTORY "${KIV_TESTS_INCLUDE_ROOT}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/tests" "${KIV_TESTS_INCLUDE_ROOT}/tests" SYMBOLIC)
endif()

# One ctest entry per test program: under Wine each program start is costly, and a failing case
# still shows by name in the program's own output. SHARDS n splits a long program's cases over n
# entries NAME_1of<n> ... (GoogleTest's own sharding: case k goes to entry k mod n), so that it does
# not hold up a parallel run on its own.
function(kiv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kiv_gtest kiv_test_support kiv_warnings ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${KIV_TESTS_INCLUDE_ROOT}")
  kiv_place_engine(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  foreach(_shard RANGE 1 ${ARG_SHARDS})
    math(EXPR _index "${_shard} - 1")
    set(_test ${name}_${_shard}of${ARG_SHARDS})
    add_test(NAME ${_test} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${_test} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index}")
  endforeach()
endfunction()
