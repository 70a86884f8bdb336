list(APPEND KIVREL_APP_SOURCES
  associations/associations.cpp)
