list(APPEND KIV_READER_SOURCES
  common/paths.cpp
  common/utf8.cpp)
# Writing beside a file and replacing it in one step, private folders: what the writers need.
list(APPEND KIV_CORE_SOURCES
  common/exclusive_files.cpp
  common/replacement_file.cpp)
