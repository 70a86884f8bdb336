/*
 * Opens a file and reads it through Windows or POSIX calls, with the same behaviour on both. The
 * handle is owned by a unique_ptr whose closer releases the system handle and then the small
 * struct around it; a moved-from object holds null, for which the closer is not called.
 */
#include "kiv/input_file.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kiv {

#ifdef _WIN32

struct InputFile::Handle {
    HANDLE file;
};

void InputFile::HandleCloser::operator()(Handle* handle) const {
    CloseHandle(handle->file);
    delete handle;
}

InputFile::InputFile(const std::filesystem::path::string_type& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "open");
    }
    handle_.reset(new Handle{file});
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // ReadFile takes a 32-bit count, so a request is cut into pieces of at most 1 GiB; 3 GiB
        // need at least three calls.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        // Success with zero bytes means the end of the file.
        if (!ReadFile(handle_->file, buffer + done, piece, &got, nullptr) || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

#else

struct InputFile::Handle {
    int fd;
};

void InputFile::HandleCloser::operator()(Handle* handle) const {
    ::close(handle->fd);
    delete handle;
}

InputFile::InputFile(const std::filesystem::path::string_type& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    handle_.reset(new Handle{fd});
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(handle_->fd, buffer + done, n - done);
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and a negative value an error; both return what was read so
        // far.
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

#endif

}  // namespace kiv
