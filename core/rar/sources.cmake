# What other folders and the programs may include (see core/CMakeLists.txt).
set(KIV_RAR_PUBLIC_HEADERS
  rar/rar_facts.h
  rar/rar_reader.h)

kiv_core_folder(kiv_rar rar
  rar/archive_pass.cpp
  rar/name_locale.cpp
  rar/rar_extract.cpp
  rar/rar_facts.cpp
  rar/rar_reader.cpp
  rar/rar_volumes.cpp)
target_link_libraries(kiv_rar PUBLIC kiv_common PRIVATE kiv::archive)
