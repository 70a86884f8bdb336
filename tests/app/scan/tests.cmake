kivrel_add_qt_test(scan_folder_tests
  SOURCES scan/scan_folder_test.cpp scan/test_scanner.cpp)
