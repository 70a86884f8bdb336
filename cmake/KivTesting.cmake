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

set(KIV_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")

# One ctest entry per test program: under Wine each program start is costly, and a failing case
# still shows by name in the program's own output.
function(kiv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kiv_gtest kiv_test_support kiv_warnings ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
