/*
 * Reads one file at explicit offsets, with one implementation for Windows and one for POSIX. Both
 * loop until n bytes have arrived or the system reports end of file or an error, and both return
 * the count reached, so the caller must compare it with n.
 */
#include "kiv/volume_file.h"

#include <algorithm>

#include "common/errors.h"
#include "common/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kiv {

#ifdef _WIN32

VolumeFile::VolumeFile(const std::filesystem::path& path)
    : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
}

VolumeFile::~VolumeFile() {
    CloseHandle(handle_);
}

std::size_t VolumeFile::readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
        // The offset travels with each call, so calls from several threads never share a position.
        OVERLAPPED at{};
        // An offset of 5 GiB (0x140000000) travels as Offset 0x40000000 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        // ReadFile takes a 32-bit length, so a 3 GiB request is made in pieces of at most 1 GiB.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_, buffer + done, piece, &got, &at) || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

#else

VolumeFile::VolumeFile(const std::filesystem::path& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ < 0) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
}

VolumeFile::~VolumeFile() {
    ::close(descriptor_);
}

std::size_t VolumeFile::readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(descriptor_, buffer + done, n - done, static_cast<off_t>(offset + done));
        // A signal arrived before any byte was read; the same range is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file, a negative count an error; both end with a short result.
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

#endif

}  // namespace kiv
