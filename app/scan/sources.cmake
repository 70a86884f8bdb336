list(APPEND KIVREL_APP_SOURCES
  scan/amsi_session.cpp
  scan/scan_folder.cpp
  scan/scan_task.cpp)
