#include "common/output_file.h"

#include <algorithm>
#include <system_error>

#include "common/errors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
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

OutputFile::OutputFile(const std::filesystem::path& target, const std::string& name) : target_(target) {
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw KivError("cannot create: " + name);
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

void OutputFile::close() {
    flushBuffer();
    Handle* handle = handle_.release();
    const bool closed = CloseHandle(handle->file) != 0;
    delete handle;
    if (!closed) {
        removeQuietly(target_);
        throw KivError("write failed (disk full?)");
    }
}

#else

struct OutputFile::Handle {
    int fd;
};

void OutputFile::HandleCloser::operator()(Handle* handle) const {
    ::close(handle->fd);
    delete handle;
}

OutputFile::OutputFile(const std::filesystem::path& target, const std::string& name) : target_(target) {
    // O_NOFOLLOW: a link placed at target after it was checked makes this fail instead of
    // writing wherever the link points.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        throw KivError("cannot create: " + name);
    }
    handle_.reset(new Handle{fd});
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

void OutputFile::close() {
    flushBuffer();
    Handle* handle = handle_.release();
    const int result = ::close(handle->fd);
    delete handle;
    if (result != 0 && errno != EINTR) {
        removeQuietly(target_);
        throw KivError("write failed (disk full?)");
    }
}

#endif

OutputFile::~OutputFile() {
    if (handle_) {
        // A failure or a cancel is on its way: the cut-short file must not pass for the entry.
        handle_.reset();
        removeQuietly(target_);
    }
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
