// Conversions between entry names (UTF-8, '/' separators) and file-system paths, and the rule that
// decides whether an entry name may be written below a destination folder. All pure, any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv {

// UTF-8 bytes to a platform path; separators untouched. Malformed UTF-8 raises std::system_error.
std::filesystem::path pathFromUtf8(std::string_view utf8);

// The path as UTF-8 with every '\' turned into '/'; nothing else is normalised. Used for messages
// and for entry names.
std::string toUtf8Generic(const std::filesystem::path& path);

// False for a name that could leave the destination: empty, absolute, with a drive or root, with
// a "." or ".." element (split at '/' and '\' alike), or holding a NUL. On Windows also false for a
// name that Windows cannot hold as an ordinary file: an element with ':' (a stream), a device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), a character Windows forbids
// (< > " | ? * and controls), or a trailing dot or space.
bool isSafeRelativePath(const std::filesystem::path& path);

// Whether two file names (single elements) name the same file on this system: exact on Linux,
// without regard to letter case on Windows, as NTFS compares them.
bool sameFileName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b);

}  // namespace kiv
