# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_SFX_PUBLIC_HEADERS
  sfx/build_sfx.h
  sfx/installer_paths.h
  sfx/installer_settings.h
  sfx/metadata_keys.h
  sfx/metadata_text.h
  sfx/resource_table.h
  sfx/sfx_build_options.h
  sfx/sfx_payload.h
  sfx/sha256_file.h
  sfx/sha256_stream.h)

# The payload reader and the digest loop are portable and part of kiv_reader, which the installer
# stub links (it checks the archive it downloads); the builder needs the writer side.
kiv_core_folder(kiv_sfx_reader sfx
  sfx/metadata_text.cpp
  sfx/resource_table.cpp
  sfx/sfx_payload.cpp
  sfx/sfx_trailer.cpp
  sfx/sha256_stream.cpp)
target_link_libraries(kiv_sfx_reader PUBLIC kiv_common kiv_container_reader PRIVATE kiv::sodium)

kiv_core_folder(kiv_sfx sfx
  sfx/build_sfx.cpp
  sfx/compose_metadata.cpp
  sfx/embeddable_archive.cpp
  sfx/installer_metadata.cpp
  sfx/installer_settings.cpp
  sfx/regular_file.cpp
  sfx/sha256_file.cpp
  sfx/staged_output.cpp
  sfx/stream_copy.cpp
  sfx/web_download.cpp)
target_link_libraries(kiv_sfx PUBLIC kiv_sfx_reader kiv_container)
