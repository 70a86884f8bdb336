# The installer window's sources, relative to sfx-stub/; appended to the stub's Windows sources.
list(APPEND KIV_SFX_WINDOW_SOURCES
  window/installer_window_standin.cpp)
# System libraries the window links (import-table rule: only those Windows always takes from the
# system folder; GDI+ and the media player are loaded at run time).
list(APPEND KIV_SFX_WINDOW_LIBS)
