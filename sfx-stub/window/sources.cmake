# The installer window's sources, relative to sfx-stub/; appended to the stub's Windows sources.
list(APPEND KIV_SFX_WINDOW_SOURCES
  window/installer_window_standin.cpp)
