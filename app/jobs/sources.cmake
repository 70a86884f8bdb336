list(APPEND KIVREL_APP_SOURCES
  jobs/progress_text.cpp
  jobs/task_dialog.cpp)
