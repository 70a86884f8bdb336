kivrel_add_qt_test(artwork_test SOURCES artwork/artwork_test.cpp)
if(WIN32)
  kivrel_add_qt_test(program_icon_test SOURCES artwork/program_icon_test.cpp)
  target_compile_definitions(program_icon_test PRIVATE
    KIVREL_PROGRAM="$<TARGET_FILE:Kivrel>" KIV_CONSOLE_PROGRAM="$<TARGET_FILE:kiv>")
  add_dependencies(program_icon_test Kivrel kiv)
endif()
