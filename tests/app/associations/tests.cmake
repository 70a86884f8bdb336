kivrel_add_qt_test(associations_test
  SOURCES associations/associations_test.cpp associations/registry_tree.cpp)
kivrel_add_qt_test(association_dialog_test
  SOURCES associations/association_dialog_test.cpp associations/registry_tree.cpp)
if(WIN32)
  # The extension library is copied beside the test by the test itself, so that it can also test
  # its absence; a program named regsvr32.exe stands ready to be planted there.
  add_executable(kiv_planted_regsvr32 associations/planted_regsvr32.cpp)
  target_link_options(kiv_planted_regsvr32 PRIVATE -municode)
  target_link_libraries(kiv_planted_regsvr32 PRIVATE kiv_warnings)
  target_sources(associations_test PRIVATE "${CMAKE_SOURCE_DIR}/tests/shell-ext/shell_notifications.cpp")
  target_link_libraries(associations_test PRIVATE shell32)
  target_compile_definitions(associations_test PRIVATE
    KIV_SHELL_LIBRARY="$<TARGET_FILE:kiv-shell>"
    KIV_PLANTED_REGSVR32="$<TARGET_FILE:kiv_planted_regsvr32>")
  add_dependencies(associations_test kiv-shell kiv_planted_regsvr32)
  set_property(TEST associations_test association_dialog_test APPEND PROPERTY RESOURCE_LOCK kivrel_shell_registry)
endif()
