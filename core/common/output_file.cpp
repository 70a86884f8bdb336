#include "common/output_file.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "common/errors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kiv {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;

void removeQuietly(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
}  // namespace

void createDirectories(const std::filesystem::path& path) {
    if (path.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        throw std::filesystem::filesystem_error("create_directories", path, error);
    }
}

#ifdef _WIN32

struct OutputFile::Handle {
    HANDLE file;
};

void OutputFile::HandleCloser::operator()(Handle* handle) const {
    CloseHandle(handle->file);
    delete handle;
}

OutputFile::OutputFile(const std::filesystem::path& target, const std::string& name)
    : target_(target), name_(name) {
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        handle_.reset(new Handle{file});
        return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        throw KivError("cannot create: " + name_);
    }
    openReplacement();
}

void OutputFile::openReplacement() {
    // Overwriting in place (CREATE_ALWAYS) fails on read-only, hidden and system files and where
    // another program keeps the file from being written: replacing it must not get further.
    const HANDLE probe = CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        throw KivError("cannot create: " + name_);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(probe, &information) != 0;
    CloseHandle(probe);
    constexpr DWORD kRefused =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
    if (!known || (information.dwFileAttributes & kRefused) != 0) {
        throw KivError("cannot create: " + name_);
    }
    try {
        replacement_ = std::make_unique<ReplacementFile>(target_);
    } catch (const std::filesystem::filesystem_error&) {
        throw KivError("cannot create: " + name_);
    }
    const HANDLE file = CreateFileW(replacement_->path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw KivError("cannot create: " + name_);
    }
    handle_.reset(new Handle{file});
}

void OutputFile::writeThrough(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_->file, bytes.data(), piece, &written, nullptr) || written == 0) {
            throw KivError("write failed (disk full?)");
        }
        bytes = bytes.subspan(written);
    }
}

std::shared_ptr<const FileSpace> OutputFile::reserve(std::uint64_t) {
    return nullptr;
}

void OutputFile::skip(std::uint64_t n) {
    flushBuffer();
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(n);
    if (!SetFilePointerEx(handle_->file, distance, nullptr, FILE_CURRENT)) {
        throw KivError("write failed (disk full?)");
    }
}

bool OutputFile::closeHandle() {
    Handle* handle = handle_.release();
    const bool closed = CloseHandle(handle->file) != 0;
    delete handle;
    return closed;
}

#else

namespace {

// Read access too, which a writable mapping of the file needs (reserve); a file that may only be
// written is still written the usual way.
int openForWriting(const std::filesystem::path& path, int flags) {
    flags |= O_CLOEXEC | O_NOFOLLOW;
    const int fd = ::open(path.c_str(), O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES) {
        return ::open(path.c_str(), O_WRONLY | flags, 0666);
    }
    return fd;
}

}  // namespace

struct OutputFile::Handle {
    int fd;
};

void OutputFile::HandleCloser::operator()(Handle* handle) const {
    ::close(handle->fd);
    delete handle;
}

OutputFile::OutputFile(const std::filesystem::path& target, const std::string& name)
    : target_(target), name_(name) {
    // O_NOFOLLOW: a link placed at target after it was checked makes this fail instead of
    // writing wherever the link points (O_EXCL alone refuses it as well).
    const int fd = openForWriting(target, O_CREAT | O_EXCL);
    if (fd >= 0) {
        handle_.reset(new Handle{fd});
        return;
    }
    if (errno != EEXIST) {
        throw KivError("cannot create: " + name_);
    }
    openReplacement();
}

void OutputFile::openReplacement() {
    // Only what could have been truncated in place is replaced: a file this process may write.
    // O_NONBLOCK: a pipe at target is refused instead of waiting for a reader.
    const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (probe < 0) {
        throw KivError("cannot create: " + name_);
    }
    struct stat facts {};
    const bool regular = ::fstat(probe, &facts) == 0 && S_ISREG(facts.st_mode);
    ::close(probe);
    if (!regular) {
        throw KivError("cannot create: " + name_);
    }
    try {
        replacement_ = std::make_unique<ReplacementFile>(target_);
    } catch (const std::filesystem::filesystem_error&) {
        throw KivError("cannot create: " + name_);
    }
    const int fd = openForWriting(replacement_->path(), 0);
    if (fd < 0) {
        throw KivError("cannot create: " + name_);
    }
    handle_.reset(new Handle{fd});
    // Truncating kept the file's mode (an executable stays one); the replacement keeps it too.
    ::fchmod(fd, facts.st_mode & 07777);
}

void OutputFile::writeThrough(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle_->fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw KivError("write failed (disk full?)");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

std::shared_ptr<const FileSpace> OutputFile::reserve(std::uint64_t size) {
#ifdef __linux__
    if (size > static_cast<std::uint64_t>(INT64_MAX)) {
        return nullptr;
    }
    // Blocks are allocated now, so writing the pages through a mapping needs no more space.
    if (::fallocate(handle_->fd, 0, 0, static_cast<off_t>(size)) != 0) {
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
            throw KivError("write failed (disk full?)");
        }
        return nullptr;  // a file system without allocation: written the usual way
    }
    const int second = ::fcntl(handle_->fd, F_DUPFD_CLOEXEC, 0);
    if (second < 0) {
        return nullptr;
    }
    return std::make_shared<const FileSpace>(second, size);
#else
    (void)size;
    return nullptr;
#endif
}

void OutputFile::skip(std::uint64_t n) {
    flushBuffer();
    if (n > static_cast<std::uint64_t>(INT64_MAX) ||
        ::lseek(handle_->fd, static_cast<off_t>(n), SEEK_CUR) == static_cast<off_t>(-1)) {
        throw KivError("write failed (disk full?)");
    }
}

bool OutputFile::closeHandle() {
    Handle* handle = handle_.release();
    const int result = ::close(handle->fd);
    delete handle;
    return result == 0 || errno == EINTR;
}

#endif

OutputFile::~OutputFile() {
    if (handle_) {
        // A failure or a cancel is on its way: the cut-short file must not pass for the entry. A
        // replacement removes its own file, and the file it was to replace keeps its content.
        handle_.reset();
        if (!replacement_) {
            removeQuietly(target_);
        }
    }
}

void OutputFile::close() {
    flushBuffer();
    if (!closeHandle()) {
        if (!replacement_) {
            removeQuietly(target_);
        }
        replacement_.reset();
        throw KivError("write failed (disk full?)");
    }
    if (replacement_) {
        const std::unique_ptr<ReplacementFile> replacement = std::move(replacement_);
        try {
            replacement->commit();
        } catch (const std::filesystem::filesystem_error&) {
            throw KivError("cannot create: " + name_);
        }
    }
}

void OutputFile::closeWithoutReplacing() {
    if (!replacement_) {
        close();
        return;
    }
    handle_.reset();
    replacement_.reset();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= kBufferSize) {
        flushBuffer();
        writeThrough(bytes);
        return;
    }
    if (buffer_.size() + bytes.size() > kBufferSize) {
        flushBuffer();
    }
    if (buffer_.capacity() == 0) {
        buffer_.reserve(kBufferSize);
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::flushBuffer() {
    if (!buffer_.empty()) {
        writeThrough(buffer_);
        buffer_.clear();
    }
}

}  // namespace kiv
