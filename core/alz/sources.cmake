list(APPEND KIV_CORE_SOURCES
  alz/alz_extract.cpp
  alz/alz_open.cpp
  alz/alz_parse.cpp
  alz/cp949.cpp
  alz/dos_time.cpp
  alz/entry_decoder.cpp
  alz/zip_crypto.cpp)
