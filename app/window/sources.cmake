list(APPEND KIVREL_APP_SOURCES
  window/empty_state_widget.cpp
  window/entry_icons.cpp
  window/entry_list_view.cpp
  window/folder_index.cpp
  window/format_size.cpp
  window/main_window.cpp
  window/open_archive.cpp
  window/pending_commands.cpp
  resources/icons/window_icons.qrc)
