/*
 * Fills one FileFacts per path, by two routes. Windows asks for type, size and time in separate
 * calls, while elsewhere a single stat answers all of them at once. Both treat a missing path as
 * an answer, not a failure.
 */
#include "common/file_facts.h"

#include "common/file_times.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#endif

namespace kiv {
namespace fs = std::filesystem;

#ifdef _WIN32

FileFacts fileFacts(const fs::path& path, std::error_code& error) {
    FileFacts facts;
    const fs::file_status status = fs::status(path, error);
    facts.type = status.type();
    facts.permissions = status.permissions();
    if (error) {
        // status may report a missing path through error as well, so it is cleared here.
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
        // ENOTDIR means a middle part of the path is a file, as in a.txt/b.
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
    facts.permissions = static_cast<fs::perms>(st.st_mode & 07777);
    // Truncated toward zero, as fileTimeMs does, without a product that could overflow.
    const auto seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    // The margin leaves room for the up to 999 milliseconds added below.
    if (seconds > INT64_MAX / 1000 - 1 || seconds < INT64_MIN / 1000 + 1) {
        facts.mtimeMs = 0;
    } else {
        facts.mtimeMs = seconds * 1000 + st.st_mtim.tv_nsec / 1000000;
        // tv_nsec counts forward even before 1970, so the sum rounds down: -1 s plus 999500000 ns
        // gives -1000 + 999 = -1, corrected to 0.
        if (facts.mtimeMs < 0 && st.st_mtim.tv_nsec % 1000000 != 0) {
            facts.mtimeMs += 1;
        }
    }
    return facts;
}

#endif

}  // namespace kiv
