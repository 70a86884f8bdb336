list(APPEND KIV_READER_SOURCES
  kiv/archive_in.cpp
  kiv/codec.cpp
  kiv/crypto.cpp
  kiv/destination_tree.cpp
  kiv/extract_all.cpp
  kiv/extract_entries.cpp
  kiv/file_times.cpp
  kiv/format.cpp
  kiv/hash.cpp
  kiv/link_status.cpp
  kiv/output_file.cpp
  kiv/reader.cpp
  kiv/thread_pool.cpp
  kiv/volume_names.cpp)
list(APPEND KIV_CORE_SOURCES
  kiv/archive_out.cpp
  kiv/file_facts.cpp
  kiv/gather.cpp
  kiv/input_file.cpp
  kiv/writer.cpp)
