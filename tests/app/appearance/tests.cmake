kivrel_add_qt_test(appearance_test SOURCES appearance/appearance_test.cpp appearance/golden.qrc)
