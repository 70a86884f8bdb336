// What differs between Windows and the other systems for the engine: loading a shared library,
// which files may hold the engine, where the string allocator lives and the size of the engine's
// property value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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

// The engine's file names to look for beside the program, in order of preference.
std::vector<std::string> engineNamesBesideProgram();
// What to load when none of them is there: a bare name, looked for only in the program's folder and
// the system's (never the current folder or PATH), or the distribution's absolute path.
std::string engineFallback();

// The attributes that the engine stores with a new item, from the file's status (links followed):
// on Windows the file's own attributes; elsewhere the directory and read-only bits with the POSIX
// mode in the high half, marked by the Unix-extension bit that zip and 7z readers know.
std::uint32_t itemAttributes(const std::filesystem::path& path, const std::filesystem::file_status& status);

// The library that exports SysAllocString and its kin, by its full path in the system's folder;
// empty when the engine exports them itself.
std::filesystem::path stringAllocatorLibrary();

// An item path as the engine hands it out, with '/' separators. On Windows the engine separates with
// '\\' and stands U+F05C in for a backslash that is part of a name (from an archive made elsewhere);
// that one comes back as '\\', which the entry-name rules treat as a separator on every system.
std::string genericItemPath(std::string_view enginePath);

// Bytes of the value union inside the engine's property variant: Windows uses the system's
// definition, whose union holds count-and-pointer pairs; elsewhere the engine defines a union of
// eight bytes.
#ifdef _WIN32
inline constexpr std::size_t kPropVariantValueBytes = 16;
#else
inline constexpr std::size_t kPropVariantValueBytes = 8;
#endif

}  // namespace kiv::engine::platform
