list(APPEND KIVREL_APP_SOURCES
  update/updater.cpp
  update/version_order.cpp)
