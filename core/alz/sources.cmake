# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_ALZ_PUBLIC_HEADERS
  alz/alz_reader.h)

kiv_core_folder(kiv_alz alz
  alz/alz_extract.cpp
  alz/alz_open.cpp
  alz/alz_parse.cpp
  alz/cp949.cpp
  alz/dos_time.cpp
  alz/entry_decoder.cpp
  alz/zip_crypto.cpp)
target_link_libraries(kiv_alz PUBLIC kiv_common PRIVATE kiv::zlib kiv::bz2)
