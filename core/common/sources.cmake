kiv_core_folder(kiv_common common
  common/destination_tree.cpp
  common/entry_name_check.cpp
  common/exclusive_files.cpp
  common/file_facts.cpp
  common/file_times.cpp
  common/link_status.cpp
  common/output_file.cpp
  common/paths.cpp
  common/program_file.cpp
  common/replacement_file.cpp
  common/utf8.cpp
  common/volume_names.cpp)
