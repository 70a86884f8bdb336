list(APPEND KIVREL_APP_SOURCES dialogs/preferences_dialog.cpp)
