// What differs between Windows and the other systems for the engine: loading a shared library,
// where the program lies, which files may hold the engine, where the string allocator lives and
// the size of the engine's property value.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::engine::platform {

// A shared library loaded for the object's lifetime.
class SharedLibrary {
  public:
    // Throws engine::Error with the system's reason when the library cannot be loaded.
    explicit SharedLibrary(const std::filesystem::path& path);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The exported symbol, or nullptr when there is none.
    void* symbol(const char* name) const;

  private:
    void* handle_ = nullptr;
};

// Folder of the running executable; empty when the system does not tell.
std::filesystem::path programFolder();

// The engine's file names to look for beside the program, in order of preference.
std::vector<std::string> engineNamesBesideProgram();
// What to load when none of them is there: a bare name, looked for only in the program's folder and
// the system's (never the current folder or PATH), or the distribution's absolute path.
std::string engineFallback();

// The library that exports SysAllocString and its kin; empty when the engine exports them itself.
std::string stringAllocatorLibrary();

// The separator in the item paths that the engine hands out: the system's own.
#ifdef _WIN32
inline constexpr char kEngineSeparator = '\\';
#else
inline constexpr char kEngineSeparator = '/';
#endif

// Bytes of the value union inside the engine's property variant: Windows uses the system's
// definition, whose union holds count-and-pointer pairs; elsewhere the engine defines a union of
// eight bytes.
#ifdef _WIN32
inline constexpr std::size_t kPropVariantValueBytes = 16;
#else
inline constexpr std::size_t kPropVariantValueBytes = 8;
#endif

}  // namespace kiv::engine::platform
