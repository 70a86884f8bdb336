kivrel_add_qt_test(updater_tests
  SOURCES update/updater_test.cpp update/https_test_server.cpp)

# The test server's certificate, made afresh for every run by a set-up step on the build machine
# (also for the Windows build, whose test runs under Wine) and trusted by the test process alone.
find_program(KIV_OPENSSL openssl REQUIRED)
set(_updater_tls "${CMAKE_CURRENT_BINARY_DIR}/updater-tls")
add_test(NAME updater_tests_certificate
  COMMAND "${CMAKE_COMMAND}" "-DOPENSSL=${KIV_OPENSSL}" "-DOUT=${_updater_tls}"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/update/make_test_certificate.cmake")
set_tests_properties(updater_tests_certificate PROPERTIES FIXTURES_SETUP updater_tls)
set_tests_properties(updater_tests PROPERTIES FIXTURES_REQUIRED updater_tls)
set_property(TEST updater_tests APPEND PROPERTY ENVIRONMENT "KIVREL_TEST_TLS_DIR=${_updater_tls}")
