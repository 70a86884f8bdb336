list(APPEND KIVREL_APP_SOURCES
  associations/association_dialog.cpp
  associations/associations.cpp)
