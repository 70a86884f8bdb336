list(APPEND KIVREL_APP_SOURCES
  platform/amsi.cpp
  platform/native_path.cpp
  platform/private_folder.cpp
  platform/private_temp_root.cpp
  platform/registry_key.cpp
  platform/shell_icon.cpp
  platform/system_theme.cpp)
