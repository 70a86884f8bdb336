list(APPEND KIVREL_APP_SOURCES
  platform/system_theme.cpp)
