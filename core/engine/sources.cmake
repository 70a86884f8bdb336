set(_kiv_engine_sources
  engine/archive_editor.cpp
  engine/archive_out_stream.cpp
  engine/archive_reader.cpp
  engine/archive_writer.cpp
  engine/extract_callback.cpp
  engine/file_streams.cpp
  engine/format_probe.cpp
  engine/item_name.cpp
  engine/library.cpp
  engine/new_items.cpp
  engine/open_callback.cpp
  engine/platform.cpp
  engine/result_text.cpp
  engine/strings.cpp
  engine/update_callback.cpp
  engine/write_settings.cpp)
list(APPEND KIV_CORE_SOURCES ${_kiv_engine_sources})

# The engine's objects are of the engine's own classes, which our interface declarations only
# describe: the undefined-behaviour sanitizer's dynamic type check cannot know them.
if(KIV_SANITIZE MATCHES "undefined")
  set_source_files_properties(${_kiv_engine_sources} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
