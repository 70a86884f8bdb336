/*
 * Creates a file in a single system call that fails if the name is taken, leaving no gap between
 * test and creation.
 */
#include "sfx/new_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kiv {

NewFileResult createNewFile(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
#ifdef _WIN32
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            // error stays clear here, so a taken name can be told from a real failure and another
            // name tried.
            return NewFileResult::exists;
        }
        error.assign(static_cast<int>(code), std::system_category());
        return NewFileResult::failed;
    }
    CloseHandle(file);
#else
    // O_EXCL makes the call fail with EEXIST if the name exists, even as a dangling link. The
    // process umask narrows the 0666 mode.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        if (errno == EEXIST) {
            return NewFileResult::exists;
        }
        error.assign(errno, std::generic_category());
        return NewFileResult::failed;
    }
    ::close(file);
#endif
    return NewFileResult::created;
}

}  // namespace kiv
