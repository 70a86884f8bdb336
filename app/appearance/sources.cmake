list(APPEND KIVREL_APP_SOURCES
  appearance/default_button.cpp
  appearance/language.cpp
  appearance/settings.cpp
  appearance/style_sheets.cpp
  appearance/theme.cpp
  resources/kivtheme/kivtheme.qrc)
