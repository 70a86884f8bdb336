#include "common/link_status.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace kiv {
namespace fs = std::filesystem;

#ifdef _WIN32

fs::file_type linkStatus(const fs::path& path, std::error_code& error) {
    error.clear();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return fs::file_type::not_found;
        }
        error.assign(static_cast<int>(code), std::system_category());
        return fs::file_type::none;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Links, junctions and their kin carry the name-surrogate bit: they lead elsewhere. Other
        // reparse points (cloud placeholders, deduplicated files) are ordinary files and folders
        // to the user. One whose kind cannot be learnt (Wine shows a Unix link so) may lead
        // anywhere, so it counts as a link.
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(path.c_str(), &data);
        DWORD tag = 0;
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            tag = data.dwReserved0;
        }
        if (tag == 0 || IsReparseTagNameSurrogate(tag)) {
            return fs::file_type::symlink;
        }
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? fs::file_type::directory : fs::file_type::regular;
}

#else

fs::file_type linkStatus(const fs::path& path, std::error_code& error) {
    error.clear();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return fs::file_type::not_found;
        }
        error.assign(errno, std::generic_category());
        return fs::file_type::none;
    }
    if (S_ISLNK(st.st_mode)) {
        return fs::file_type::symlink;
    }
    return S_ISDIR(st.st_mode)   ? fs::file_type::directory
           : S_ISREG(st.st_mode) ? fs::file_type::regular
                                 : fs::file_type::unknown;
}

#endif

}  // namespace kiv
