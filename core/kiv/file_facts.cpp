/*
 * Looks up type, size and modification time of a path, following links, with one variant for
 * Windows and one for POSIX. A missing path is a result, not_found without an error; other lookup
 * failures go to the caller through error.
 */
#include "kiv/file_facts.h"

#include "kiv/file_times.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cerrno>
#endif

namespace kiv {
namespace fs = std::filesystem;

#ifdef _WIN32

FileFacts fileFacts(const fs::path& path, std::error_code& error) {
    FileFacts facts;
    const fs::file_status status = fs::status(path, error);
    facts.type = status.type();
    if (error) {
        // The library may report a missing path as an error as well.
        if (facts.type == fs::file_type::not_found) {
            error.clear();
        }
        return facts;
    }
    if (facts.type == fs::file_type::regular) {
        facts.size = fs::file_size(path, error);
        if (error) {
            return facts;
        }
    }
    facts.mtimeMs = fileTimeMs(path);
    return facts;
}

#else

FileFacts fileFacts(const fs::path& path, std::error_code& error) {
    FileFacts facts;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR arises when a parent in the path is a plain file, so nothing can exist below it.
        if (errno == ENOENT || errno == ENOTDIR) {
            facts.type = fs::file_type::not_found;
        } else {
            error.assign(errno, std::generic_category());
        }
        return facts;
    }
    facts.type = S_ISDIR(st.st_mode)   ? fs::file_type::directory
                 : S_ISREG(st.st_mode) ? fs::file_type::regular
                                       : fs::file_type::unknown;
    facts.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Nanoseconds first, then one division: truncates toward zero as fileTimeMs does.
    const std::int64_t ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // For example, 1 s and 999999999 ns give 1999 ms.
    facts.mtimeMs = ns / 1000000;
    return facts;
}

#endif

}  // namespace kiv
