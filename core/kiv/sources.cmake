list(APPEND KIV_READER_SOURCES
  kiv/codec.cpp
  kiv/crypto.cpp
  kiv/format.cpp
  kiv/hash.cpp)
list(APPEND KIV_CORE_SOURCES)
