// One look at a path, links followed: its type, permissions and, for regular files, its size and
// modification time. Gathering many small files is bound by such calls, so they are made once per
// file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kiv {

struct FileFacts {
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::uint64_t size = 0;    // regular files only
    std::int64_t mtimeMs = 0;  // as fileTimeMs gives it; 0 when unknown
    std::filesystem::perms permissions = std::filesystem::perms::unknown;
};

// A missing path (or link target) gives file_type::not_found without an error; any other failure
// sets error.
FileFacts fileFacts(const std::filesystem::path& path, std::error_code& error);

}  // namespace kiv
