list(APPEND KIVREL_APP_SOURCES
  dialogs/compress_dialog.cpp
  dialogs/preferences_dialog.cpp
  dialogs/sfx_dialog.cpp
  dialogs/tool_button.cpp
  resources/icons/dialog_icons.qrc)
