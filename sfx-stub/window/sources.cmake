# The installer window (controls, painting, background media) as a library of its own, so that its
# tests can link the painting without the rest of the program. Included from sfx-stub/ on Windows;
# the program links KIV_SFX_WINDOW_LIBS.
add_library(kiv_sfx_window STATIC
  window/background_images.cpp
  window/background_video.cpp
  window/folder_picker.cpp
  window/gdiplus_api.cpp
  window/header_geometry.cpp
  window/hex_pattern.cpp
  window/installer_controls.cpp
  window/installer_paint.cpp
  window/installer_window.cpp
  window/license_text.cpp
  window/run_program.cpp
  window/video_file.cpp)
target_include_directories(kiv_sfx_window PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
# shlwapi: SHCreateMemStream; the other system libraries of the window are loaded at run time.
target_link_libraries(kiv_sfx_window PUBLIC kiv_sfx_stub_engine PRIVATE kiv_warnings ole32 shlwapi uuid)
list(APPEND KIV_SFX_WINDOW_LIBS kiv_sfx_window)
