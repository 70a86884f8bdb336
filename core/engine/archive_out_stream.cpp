/*
 * Presents one file or a row of equal-sized volumes to the engine as a single seekable range of
 * bytes. Seek and SetSize only change numbers; Write maps the current position to a volume and an
 * offset in it, and keeps at most one volume open at a time. The true file lengths are set in
 * finish(), which must follow the last write, while discard() is the way out after a failure.
 * Exceptions inside the engine's calls pass through guarded with the shared error store, as these
 * methods are noexcept.
 */
#include "engine/archive_out_stream.h"

#include <algorithm>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "common/volume_names.h"

namespace kiv::engine {
namespace fs = std::filesystem;

namespace {

void removeQuietly(const fs::path& path) noexcept {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool isRegularFile(const fs::path& path) noexcept {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

}  // namespace

// The first file is made at once, so an output that cannot be created fails before the engine
// starts.
ArchiveOutStream::ArchiveOutStream(fs::path path, std::uint64_t volumeSize,
                                   std::shared_ptr<FirstError> errors)
    : base_(std::move(path)), volumeSize_(volumeSize), errors_(std::move(errors)) {
    createVolume();
}

// Indices count from 0, volume numbers from 1: index 0 is base.001.
fs::path ArchiveOutStream::volumePath(std::size_t index) const {
    return split() ? volumeFileName(base_, static_cast<int>(index + 1)) : base_;
}

std::size_t ArchiveOutStream::volumeCount() const {
    if (!split() || size_ == 0) {
        return 1;
    }
    // Division rounded up: with volumes of 100 bytes, 200 bytes need 199 / 100 + 1 = 2 volumes and
    // 201 need 3. Size 0 is answered above, since size_ - 1 would wrap around.
    return static_cast<std::size_t>((size_ - 1) / volumeSize_ + 1);
}

// Appends the next volume, so files_[i] is always volume i. The path is recorded only after the
// file was opened, which keeps discard() from deleting something this stream did not create.
void ArchiveOutStream::createVolume() {
    const fs::path path = volumePath(files_.size());
    std::ofstream created(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!created) {
        throw KivError("cannot create archive file: " + toUtf8Generic(path));
    }
    files_.push_back(path);
}

void ArchiveOutStream::closeCurrent() {
    if (!current_.is_open()) {
        return;
    }
    // A full disk may show only when the last buffered bytes go out.
    current_.flush();
    const bool flushed = static_cast<bool>(current_);
    current_.close();
    if (!flushed || !current_) {
        throw KivError("write failed (disk full?)");
    }
}

void ArchiveOutStream::select(std::size_t index) {
    if (current_.is_open() && currentIndex_ == index) {
        return;
    }
    closeCurrent();
    // A seek may have jumped over whole volumes; they are created empty here and get their length
    // in finish().
    while (files_.size() <= index) {
        createVolume();
    }
    current_.clear();
    // Opening with both in and out keeps the existing content, which matters when the engine
    // returns to an earlier volume to rewrite a header.
    current_.open(files_[index], std::ios::binary | std::ios::in | std::ios::out);
    if (!current_) {
        throw KivError("cannot create archive file: " + toUtf8Generic(files_[index]));
    }
    currentIndex_ = index;
}

// Cuts the data at volume borders. With volumes of 100 bytes, 120 bytes at position 250 become 50
// bytes at offset 50 of index 2, then 70 bytes at offset 0 of index 3.
void ArchiveOutStream::write(const std::uint8_t* data, std::uint64_t size) {
    while (size > 0) {
        const std::uint64_t index = split() ? position_ / volumeSize_ : 0;
        const std::uint64_t within = split() ? position_ % volumeSize_ : position_;
        const std::uint64_t piece = split() ? std::min(size, volumeSize_ - within) : size;
        select(static_cast<std::size_t>(index));
        current_.seekp(static_cast<std::streamoff>(within));
        current_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(piece));
        if (!current_) {
            throw KivError("write failed (disk full?)");
        }
        position_ += piece;
        // Rewriting earlier bytes must not shorten the archive, so the size only grows here.
        size_ = std::max(size_, position_);
        data += piece;
        size -= piece;
    }
}

HRESULT ArchiveOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept {
    return guarded(*errors_, [&] {
        // Set to zero first, so a write that fails part of the way reports nothing as processed.
        if (processed != nullptr) {
            *processed = 0;
        }
        write(static_cast<const std::uint8_t*>(data), size);
        if (processed != nullptr) {
            *processed = size;
        }
        return kOk;
    });
}

HRESULT ArchiveOutStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept {
    return guarded(*errors_, [&] {
        std::uint64_t from = 0;
        switch (origin) {
            case kSeekSet:
                break;
            case kSeekCurrent:
                from = position_;
                break;
            case kSeekEnd:
                from = size_;
                break;
            default:
                return kInvalidArgument;
        }
        if (offset < 0) {
            // Negating INT64_MIN directly would overflow; adding 1 first and giving it back as
            // unsigned yields 2^63. For -5 it is 4 + 1 = 5.
            const std::uint64_t back = static_cast<std::uint64_t>(-(offset + 1)) + 1;  // INT64_MIN too
            if (back > from) {
                return kNegativeSeek;
            }
            position_ = from - back;
        } else {
            // Going past the end is allowed and leaves size_ alone until something is written
            // there.
            position_ = from + static_cast<std::uint64_t>(offset);
        }
        if (position != nullptr) {
            *position = position_;
        }
        return kOk;
    });
}

HRESULT ArchiveOutStream::SetSize(std::uint64_t size) noexcept {
    return guarded(*errors_, [&] {
        size_ = size;
        return kOk;
    });
}

std::uint64_t ArchiveOutStream::finish() {
    // The buffered bytes must be out and the file closed before lengths are changed or volumes
    // removed.
    closeCurrent();
    const std::size_t count = volumeCount();
    while (files_.size() < count) {
        createVolume();
    }
    while (files_.size() > count) {
        removeQuietly(files_.back());
        files_.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // For 250 bytes in volumes of 100 the lengths are 100, 100 and 50. The resize cuts or
        // extends, so it also carries out a SetSize that no write followed.
        const std::uint64_t length = split() ? std::min(volumeSize_, size_ - i * volumeSize_) : size_;
        std::error_code error;
        fs::resize_file(files_[i], length, error);
        if (error) {
            throw fs::filesystem_error("resize_file", files_[i], error);
        }
    }
    if (split()) {
        // Starts just after this archive's last volume and stops at the first number with no file:
        // after three volumes, base.004 is looked at first.
        for (std::size_t i = count; isRegularFile(volumePath(i)); ++i) {
            removeQuietly(volumePath(i));
        }
    }
    return size_;
}

void ArchiveOutStream::discard() noexcept {
    try {
        if (current_.is_open()) {
            current_.close();
        }
    } catch (...) {
    }
    for (const fs::path& path : files_) {
        removeQuietly(path);
    }
    files_.clear();
}

}  // namespace kiv::engine
