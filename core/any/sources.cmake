# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_ANY_PUBLIC_HEADERS
  any/create.h
  any/edit.h
  any/engine_support.h
  any/format.h
  any/reader.h
  any/staging_folder.h)

kiv_core_folder(kiv_any any
  any/alz_backend.cpp
  any/copy_replacing.cpp
  any/create.cpp
  any/edit.cpp
  any/engine_backend.cpp
  any/engine_create.cpp
  any/engine_edit.cpp
  any/engine_support.cpp
  any/format.cpp
  any/format_table.cpp
  any/kiv_backend.cpp
  any/kiv_create.cpp
  any/kiv_edit.cpp
  any/kiv_rebuild.cpp
  any/rar_backend.cpp
  any/reader.cpp
  any/staging_folder.cpp)
target_link_libraries(kiv_any PUBLIC kiv_container kiv_alz kiv_rar kiv_engine)
