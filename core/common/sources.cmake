list(APPEND KIV_READER_SOURCES
  common/paths.cpp
  common/utf8.cpp)
