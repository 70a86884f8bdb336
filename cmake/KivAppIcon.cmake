# The application icon file, drawn from the desktop program's artwork by a small program built for
# and run on the build machine (the Windows build cannot run the programs it builds while it builds
# them). One file for every Windows program that carries the icon: kiv_app_icon(<var>) sets <var> to
# its path; a target that uses it adds a dependency on the target kiv_app_icon.
include_guard(GLOBAL)
include(ExternalProject)

set(KIV_APP_ICON "${PROJECT_BINARY_DIR}/artwork/kivrel.ico")
set(_kiv_icon_tool_dir "${PROJECT_BINARY_DIR}/artwork/app-icon-tool")
set(_kiv_icon_tool "${_kiv_icon_tool_dir}/kiv-write-app-icon")
ExternalProject_Add(kiv_app_icon_tool
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/shell-ext/app-icon"
  BINARY_DIR "${_kiv_icon_tool_dir}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DKIV_APP_DIR=${PROJECT_SOURCE_DIR}/app"
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${_kiv_icon_tool}")
add_custom_command(OUTPUT "${KIV_APP_ICON}"
  COMMAND "${_kiv_icon_tool}" "${KIV_APP_ICON}"
  DEPENDS kiv_app_icon_tool "${_kiv_icon_tool}"
  VERBATIM)
add_custom_target(kiv_app_icon DEPENDS "${KIV_APP_ICON}")

# Makes `target` carry the icon through the resource script `rc_in` (configured with
# @KIV_APP_ICON@), rebuilt whenever the icon changes.
function(kiv_add_app_icon target rc_in)
  get_filename_component(_name "${rc_in}" NAME_WLE)
  set(_rc "${CMAKE_CURRENT_BINARY_DIR}/${_name}")
  configure_file("${rc_in}" "${_rc}" @ONLY)
  set_source_files_properties("${_rc}" PROPERTIES OBJECT_DEPENDS "${KIV_APP_ICON}")
  target_sources(${target} PRIVATE "${_rc}")
  add_dependencies(${target} kiv_app_icon)
endfunction()
