# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_ENGINE_PUBLIC_HEADERS
  engine/archive_editor.h
  engine/archive_handler.h
  engine/archive_item.h
  engine/archive_reader.h
  engine/archive_writer.h
  engine/com.h
  engine/error.h
  engine/item_name.h
  engine/library.h
  engine/new_items.h
  engine/platform.h
  engine/strings.h
  engine/write_settings.h)

kiv_core_folder(kiv_engine engine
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
target_link_libraries(kiv_engine PUBLIC kiv_common PRIVATE ${CMAKE_DL_LIBS})

# The engine's objects are of the engine's own classes, which our interface declarations only
# describe: the undefined-behaviour sanitizer's dynamic type check cannot know them.
if(KIV_SANITIZE MATCHES "undefined")
  target_compile_options(kiv_engine PRIVATE -fno-sanitize=vptr)
endif()
