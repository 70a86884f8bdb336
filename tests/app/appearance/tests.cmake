kivrel_add_qt_test(appearance_test SOURCES appearance/appearance_test.cpp appearance/golden.qrc)
kivrel_add_qt_test(look_test SOURCES appearance/look_test.cpp)
kivrel_add_qt_test(translations_test SOURCES appearance/translations_test.cpp)

# Natively the catalogues are also checked against every text the code marks for translation, as
# lupdate extracts them from app/.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(KIV_LUPDATE NAMES lupdate PATHS /usr/lib/qt6/bin REQUIRED)
  file(GLOB_RECURSE _kivrel_marked CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.h")
  set(_kivrel_extracted "${CMAKE_CURRENT_BINARY_DIR}/extracted_en.ts")
  add_custom_command(OUTPUT "${_kivrel_extracted}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${_kivrel_extracted}"
    COMMAND "${KIV_LUPDATE}" -silent -no-obsolete -locations none "${CMAKE_SOURCE_DIR}/app" -ts "${_kivrel_extracted}"
    DEPENDS ${_kivrel_marked}
    VERBATIM)
  add_custom_target(kivrel_extracted_texts DEPENDS "${_kivrel_extracted}")
  add_dependencies(translations_test kivrel_extracted_texts)
  target_compile_definitions(translations_test PRIVATE
    KIVREL_EXTRACTED_TS="${_kivrel_extracted}"
    KIVREL_TRANSLATIONS_DIR="${CMAKE_SOURCE_DIR}/app/resources/translations")
endif()
