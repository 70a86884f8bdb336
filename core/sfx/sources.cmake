# The payload reader is portable and goes into kiv_reader, which the installer stub links; the
# builder needs the writer side and libsodium's SHA-256.
list(APPEND KIV_READER_SOURCES
  sfx/metadata_text.cpp
  sfx/resource_table.cpp
  sfx/sfx_payload.cpp
  sfx/sfx_trailer.cpp)
list(APPEND KIV_CORE_SOURCES
  sfx/build_sfx.cpp
  sfx/compose_metadata.cpp
  sfx/embeddable_archive.cpp
  sfx/installer_metadata.cpp
  sfx/regular_file.cpp
  sfx/sha256_file.cpp
  sfx/staged_output.cpp
  sfx/stream_copy.cpp
  sfx/web_download.cpp)
