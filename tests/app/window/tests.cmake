set(_window_fixtures
  window/archive_fixtures.cpp
  ../core/alz/alz_writer.cpp
  ../core/engine/fixture_writers.cpp)
kivrel_add_qt_test(window_index_tests
  SOURCES window/window_index_test.cpp)
kivrel_add_qt_test(window_open_tests
  SOURCES window/window_open_test.cpp ${_window_fixtures}
  LIBS kiv::zlib kiv::bz2)
kivrel_add_qt_test(window_preferences_tests
  SOURCES window/window_preferences_test.cpp)
kivrel_add_qt_test(window_update_check_tests
  SOURCES window/window_update_check_test.cpp)
kivrel_add_qt_test(window_commands_tests
  SOURCES window/window_commands_test.cpp window/operations_support.cpp ${_window_fixtures}
  LIBS kiv::zlib kiv::bz2
  TIMEOUT 900)
# One real RAR archive, from the samples the RAR tests fetch.
target_compile_definitions(window_commands_tests PRIVATE KIV_RAR_SAMPLES="${KIV_RAR_SAMPLES}")
set_tests_properties(window_commands_tests PROPERTIES FIXTURES_REQUIRED rar_samples)
kivrel_add_qt_test(window_scan_tests
  SOURCES window/window_scan_test.cpp window/operations_support.cpp scan/test_scanner.cpp
  TIMEOUT 900)
kivrel_add_qt_test(window_surface_tests
  SOURCES window/window_surface_test.cpp window/operations_support.cpp ${_window_fixtures}
  LIBS kiv::zlib kiv::bz2
  TIMEOUT 900)
kivrel_add_qt_test(window_installer_tests
  SOURCES window/window_installer_test.cpp ${_window_fixtures}
  LIBS kiv::zlib kiv::bz2)
