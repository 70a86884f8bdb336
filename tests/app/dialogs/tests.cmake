kivrel_add_qt_test(compress_dialog_test SOURCES dialogs/compress_dialog_test.cpp)
kivrel_add_qt_test(sfx_dialog_test SOURCES dialogs/sfx_dialog_test.cpp)
if(WIN32)
  # The dialog points the builder at the stub beside the program: the real one, so that a built
  # installer can be run.
  add_dependencies(sfx_dialog_test kiv-sfx-stub)
  add_custom_command(TARGET sfx_dialog_test POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:kiv-sfx-stub>" "$<TARGET_FILE_DIR:sfx_dialog_test>"
    VERBATIM)
endif()
