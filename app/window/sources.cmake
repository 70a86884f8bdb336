list(APPEND KIVREL_APP_SOURCES
  window/archive_commands.cpp
  window/compress_command.cpp
  window/drop_overlay.cpp
  window/drop_target.cpp
  window/empty_state_widget.cpp
  window/entry_icons.cpp
  window/entry_list_view.cpp
  window/entry_menu.cpp
  window/entry_names.cpp
  window/folder_index.cpp
  window/format_size.cpp
  window/main_window.cpp
  window/open_archive.cpp
  window/pending_commands.cpp
  window/scan_command.cpp
  resources/icons/operations_icons.qrc
  resources/icons/window_icons.qrc)
