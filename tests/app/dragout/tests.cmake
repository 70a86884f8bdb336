kivrel_add_qt_test(dragout_items_tests
  SOURCES dragout/drag_items_test.cpp dragout/drag_fixture.cpp)
if(WIN32)
  kivrel_add_qt_test(dragout_ole_tests SOURCES dragout/ole_drag_test.cpp dragout/drag_fixture.cpp)
else()
  kivrel_add_qt_test(dragout_qt_tests SOURCES dragout/qt_drag_test.cpp dragout/drag_fixture.cpp)
endif()
