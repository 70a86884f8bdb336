list(APPEND KIVREL_APP_SOURCES
  artwork/design_grid.cpp
  artwork/icon_container.cpp
  artwork/mascot.cpp
  artwork/type_icon.cpp)
