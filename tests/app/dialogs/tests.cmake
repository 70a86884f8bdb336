kivrel_add_qt_test(compress_dialog_test SOURCES dialogs/compress_dialog_test.cpp)
kivrel_add_qt_test(sfx_dialog_test SOURCES dialogs/sfx_dialog_test.cpp)
if(WIN32)
  # An installer built from the dialog's options is run with the real stub, where the build makes it.
  add_dependencies(sfx_dialog_test kiv-sfx-stub)
  target_compile_definitions(sfx_dialog_test PRIVATE KIV_SFX_STUB="$<TARGET_FILE:kiv-sfx-stub>")
endif()
