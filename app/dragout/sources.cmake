list(APPEND KIVREL_APP_SOURCES
  dragout/drag_contents.cpp
  dragout/drag_item.cpp
  dragout/drag_out.cpp)
# The drag itself: OLE on Windows, Qt's own drag object elsewhere.
if(WIN32)
  list(APPEND KIVREL_APP_SOURCES dragout/ole_drag.cpp)
else()
  list(APPEND KIVREL_APP_SOURCES dragout/qt_drag.cpp)
endif()
