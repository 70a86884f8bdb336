list(APPEND KIVREL_APP_SOURCES
  startup/command_line.cpp
  startup/modes.cpp)
