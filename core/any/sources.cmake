list(APPEND KIV_CORE_SOURCES
  any/alz_backend.cpp
  any/copy_replacing.cpp
  any/create.cpp
  any/edit.cpp
  any/engine_backend.cpp
  any/engine_create.cpp
  any/engine_edit.cpp
  any/engine_support.cpp
  any/format.cpp
  any/kiv_backend.cpp
  any/kiv_edit.cpp
  any/kiv_rebuild.cpp
  any/reader.cpp
  any/staging_folder.cpp)
