list(APPEND KIV_CORE_SOURCES
  any/alz_backend.cpp
  any/create.cpp
  any/engine_create.cpp
  any/engine_backend.cpp
  any/engine_support.cpp
  any/format.cpp
  any/kiv_backend.cpp
  any/reader.cpp)
