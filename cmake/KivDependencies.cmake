# The C libraries as imported targets kiv::zstd, kiv::lzma, kiv::sodium, kiv::zlib, kiv::bz2, kiv::xxhash,
# kiv::archive (libarchive, for RAR archives).
# Native builds use Debian's packages; the Windows build uses the static libraries that
# scripts/build-windows-deps.sh cross-builds from Debian's source packages.

function(kiv_import_static name lib include)
  add_library(kiv::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(kiv::${name} PROPERTIES IMPORTED_LOCATION "${lib}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

# xxHash is used header-only (inlined), which serves both targets from Debian's libxxhash-dev.
find_file(KIV_XXHASH_HEADER xxhash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_kiv_xxhash_dir "${CMAKE_BINARY_DIR}/third-party/xxhash")
configure_file("${KIV_XXHASH_HEADER}" "${_kiv_xxhash_dir}/xxhash.h" COPYONLY)
add_library(kiv_xxhash INTERFACE)
target_include_directories(kiv_xxhash SYSTEM INTERFACE "${_kiv_xxhash_dir}")
target_compile_definitions(kiv_xxhash INTERFACE XXH_INLINE_ALL)
add_library(kiv::xxhash ALIAS kiv_xxhash)

if(CMAKE_CROSSCOMPILING AND WIN32)
  if(DEFINED ENV{KIVREL_WINDEPS})
    set(_kiv_windeps_default "$ENV{KIVREL_WINDEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_kiv_windeps_default "$ENV{XDG_CACHE_HOME}/kivrel/windeps")
  else()
    set(_kiv_windeps_default "$ENV{HOME}/.cache/kivrel/windeps")
  endif()
  set(KIV_WINDEPS "${_kiv_windeps_default}" CACHE PATH "Prefix of the cross-built Windows libraries")
  foreach(_lib zstd lzma sodium z bz2 archive)
    if(NOT EXISTS "${KIV_WINDEPS}/lib/lib${_lib}.a")
      message(FATAL_ERROR "Missing ${KIV_WINDEPS}/lib/lib${_lib}.a: run scripts/build-windows-deps.sh")
    endif()
  endforeach()
  kiv_import_static(zstd "${KIV_WINDEPS}/lib/libzstd.a" "${KIV_WINDEPS}/include")
  kiv_import_static(lzma "${KIV_WINDEPS}/lib/liblzma.a" "${KIV_WINDEPS}/include")
  kiv_import_static(sodium "${KIV_WINDEPS}/lib/libsodium.a" "${KIV_WINDEPS}/include")
  kiv_import_static(zlib "${KIV_WINDEPS}/lib/libz.a" "${KIV_WINDEPS}/include")
  kiv_import_static(bz2 "${KIV_WINDEPS}/lib/libbz2.a" "${KIV_WINDEPS}/include")
  kiv_import_static(archive "${KIV_WINDEPS}/lib/libarchive.a" "${KIV_WINDEPS}/include")
  set_property(TARGET kiv::lzma APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)
  # libarchive decompresses what RAR itself does not with the libraries beside it; its random bytes
  # come from the system's BCrypt.
  set_property(TARGET kiv::archive APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC)
  set_property(TARGET kiv::archive APPEND PROPERTY INTERFACE_LINK_LIBRARIES kiv::zstd kiv::lzma kiv::bz2 kiv::zlib bcrypt)
  set_property(TARGET kiv::sodium APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
  # libsodium's random bytes use the system's RtlGenRandom (advapi32).
  set_property(TARGET kiv::sodium APPEND PROPERTY INTERFACE_LINK_LIBRARIES advapi32)
  # The 7-Zip engine, cross-built from Debian's source package by the same script.
  set(KIV_ENGINE_DLL "${KIV_WINDEPS}/bin/7z.dll")
  if(NOT EXISTS "${KIV_ENGINE_DLL}")
    message(FATAL_ERROR "Missing ${KIV_ENGINE_DLL}: run scripts/build-windows-deps.sh")
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KIV_PC_ZSTD REQUIRED IMPORTED_TARGET libzstd)
  pkg_check_modules(KIV_PC_LZMA REQUIRED IMPORTED_TARGET liblzma)
  pkg_check_modules(KIV_PC_SODIUM REQUIRED IMPORTED_TARGET libsodium)
  pkg_check_modules(KIV_PC_ARCHIVE REQUIRED IMPORTED_TARGET libarchive)
  find_package(ZLIB REQUIRED)
  find_package(BZip2 REQUIRED)
  add_library(kiv::zstd ALIAS PkgConfig::KIV_PC_ZSTD)
  add_library(kiv::lzma ALIAS PkgConfig::KIV_PC_LZMA)
  add_library(kiv::sodium ALIAS PkgConfig::KIV_PC_SODIUM)
  add_library(kiv::archive ALIAS PkgConfig::KIV_PC_ARCHIVE)
  add_library(kiv::zlib ALIAS ZLIB::ZLIB)
  add_library(kiv::bz2 ALIAS BZip2::BZip2)
endif()

# The Windows programs load the engine only from their own folder: a copy of it goes beside the
# target's executable (one copy per folder). Elsewhere the system's engine is used.
function(kiv_place_engine target)
  if(NOT KIV_ENGINE_DLL)
    return()
  endif()
  get_target_property(_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _dir)
    set(_dir "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  string(MAKE_C_IDENTIFIER "kiv_engine_${_dir}" _copy)
  if(NOT TARGET ${_copy})
    add_custom_command(OUTPUT "${_dir}/7z.dll"
      COMMAND "${CMAKE_COMMAND}" -E copy "${KIV_ENGINE_DLL}" "${_dir}/7z.dll"
      DEPENDS "${KIV_ENGINE_DLL}" VERBATIM)
    add_custom_target(${_copy} DEPENDS "${_dir}/7z.dll")
  endif()
  add_dependencies(${target} ${_copy})
endfunction()

find_package(Threads REQUIRED)
