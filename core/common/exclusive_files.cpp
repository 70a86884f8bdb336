/*
 * Wraps the system calls in which testing for a name and taking it are one step. The Windows and
 * POSIX branches keep the same contract: false means that the name is taken, and any other failure
 * is thrown with the system's error code. somethingAt is shared by both.
 */
#include "common/exclusive_files.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace kiv {
namespace fs = std::filesystem;

bool somethingAt(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // symlink_status may set the error for a missing path too, so the type decides. A dangling
    // link has the type symlink and therefore counts as existing.
    if (error && status.type() != fs::file_type::not_found) {
        throw fs::filesystem_error("exists", path, error);
    }
    return fs::exists(status);
}

#ifdef _WIN32

namespace {

// Reads the thread's last error, which a later system call may overwrite, so call it straight
// after the failure.
std::error_code lastError() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// Windows has two codes for a taken name: CreateFileW reports the first for CREATE_NEW,
// CreateDirectoryW the second.
bool alreadyThere(DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

}  // namespace

bool createNewFile(const fs::path& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (alreadyThere(GetLastError())) {
            return false;
        }
        throw fs::filesystem_error("create", path, lastError());
    }
    CloseHandle(file);
    return true;
}

bool createPrivateFolder(const fs::path& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr)) {
        if (alreadyThere(GetLastError())) {
            return false;
        }
        throw fs::filesystem_error("create_directory", path, lastError());
    }
    return true;
}

void replaceFile(const fs::path& from, const fs::path& to) {
    // Copying is not allowed by these flags, so a move to another volume fails instead of becoming
    // a copy that could stop halfway.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw fs::filesystem_error("rename", from, to, lastError());
    }
}

std::uint64_t currentProcessId() {
    return GetCurrentProcessId();
}

#else

namespace {

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

}  // namespace

// O_EXCL together with O_CREAT makes open fail with EEXIST on any existing name, a link included,
// without following it.
bool createNewFile(const fs::path& path) {
    // 0666 before the umask: the file becomes an archive that keeps the user's usual mode.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw fs::filesystem_error("create", path, lastError());
    }
    ::close(file);
    return true;
}

bool createPrivateFolder(const fs::path& path) {
    // The mode is given at creation, so the folder is at no moment open to others; the umask can
    // only take bits away.
    if (::mkdir(path.c_str(), 0700) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw fs::filesystem_error("create_directory", path, lastError());
    }
    return true;
}

void replaceFile(const fs::path& from, const fs::path& to) {
    // rename swaps the name atomically but only within one file system, so from must lie on the
    // same one as to.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        throw fs::filesystem_error("rename", from, to, lastError());
    }
}

std::uint64_t currentProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

#endif

}  // namespace kiv
