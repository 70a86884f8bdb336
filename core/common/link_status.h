// What stands at a path itself, links not followed, the same way on every platform: a Windows
// symbolic link or junction (any reparse point that stands for another name, or of a kind that
// cannot be learnt) counts as a link, as a symbolic link does elsewhere.
#pragma once

#include <filesystem>
#include <system_error>

namespace kiv {

// file_type::not_found for nothing there (no error), symlink for a link (also a dangling one),
// directory, regular, or unknown for anything else; error set on any other failure.
std::filesystem::file_type linkStatus(const std::filesystem::path& path, std::error_code& error);

}  // namespace kiv
