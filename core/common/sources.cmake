# What other folders and the programs may include (see core/CMakeLists.txt): all of common.
set(KIV_COMMON_PUBLIC_HEADERS
  common/com_ptr.h
  common/destination_tree.h
  common/entry.h
  common/entry_name_check.h
  common/entry_selection.h
  common/errors.h
  common/exclusive_files.h
  common/file_facts.h
  common/file_space.h
  common/file_times.h
  common/first_error.h
  common/folder_times.h
  common/input_walk.h
  common/link_status.h
  common/little_endian.h
  common/metadata_reader.h
  common/output_file.h
  common/paths.h
  common/program_file.h
  common/progress.h
  common/replacement_file.h
  common/shell_contract.h
  common/split_zip.h
  common/system_library.h
  common/unique_handle.h
  common/utf8.h
  common/volume_names.h
  common/windows_com_object.h)

kiv_core_folder(kiv_common common
  common/destination_tree.cpp
  common/entry_name_check.cpp
  common/exclusive_files.cpp
  common/file_facts.cpp
  common/file_space.cpp
  common/file_times.cpp
  common/folder_times.cpp
  common/input_walk.cpp
  common/link_status.cpp
  common/output_file.cpp
  common/paths.cpp
  common/program_file.cpp
  common/replacement_file.cpp
  common/split_zip.cpp
  common/utf8.cpp
  common/volume_names.cpp)

# The header-only pieces (com_ptr.h, windows_com_object.h) for the Explorer extension, which links
# no core library.
add_library(kiv_common_headers INTERFACE)
target_include_directories(kiv_common_headers INTERFACE "${CMAKE_CURRENT_BINARY_DIR}/include/common/public")
