# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_KIV_PUBLIC_HEADERS
  kiv/crypto.h
  kiv/entry.h
  kiv/format.h
  kiv/reader.h
  kiv/writer.h)

# The reader side, which the installer stub links, and the writer on top of it.
kiv_core_folder(kiv_container_reader kiv
  kiv/archive_in.cpp
  kiv/codec.cpp
  kiv/crypto.cpp
  kiv/directory_stream.cpp
  kiv/extract_all.cpp
  kiv/extract_entries.cpp
  kiv/format.cpp
  kiv/hash.cpp
  kiv/reader.cpp
  kiv/thread_pool.cpp
  kiv/volume_file.cpp)
target_link_libraries(kiv_container_reader
  PUBLIC kiv_common Threads::Threads
  PRIVATE kiv::xxhash kiv::zstd kiv::lzma kiv::sodium)

kiv_core_folder(kiv_container kiv
  kiv/archive_out.cpp
  kiv/gather.cpp
  kiv/input_file.cpp
  kiv/writer.cpp)
target_link_libraries(kiv_container
  PUBLIC kiv_container_reader
  PRIVATE kiv::xxhash kiv::zstd kiv::lzma kiv::sodium)
