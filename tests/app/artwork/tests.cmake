kivrel_add_qt_test(artwork_test SOURCES artwork/artwork_test.cpp)
