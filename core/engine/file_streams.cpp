/*
 * Presents files on disk to the engine as COM streams. For reading, one or more volumes appear as
 * a single run of bytes: Seek moves only a number, and Read finds the volume that holds that
 * position, opens it if needed and reads from there. For writing, a stream wraps one output file
 * until close() completes it or discard() drops it. Exceptions inside engine calls go to the
 * shared FirstError.
 */
#include "engine/file_streams.h"

#include <algorithm>
#include <span>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv::engine {

namespace {

[[noreturn]] void cannotOpen(const std::filesystem::path& path) {
    throw KivError("cannot open: " + toUtf8Generic(path));
}

}  // namespace

ArchiveInStream::ArchiveInStream(const std::filesystem::path& path, std::shared_ptr<FirstError> errors)
    : ArchiveInStream(std::vector{path}, std::move(errors)) {}

ArchiveInStream::ArchiveInStream(std::vector<std::filesystem::path> volumes,
                                 std::shared_ptr<FirstError> errors)
    : volumes_(std::move(volumes)), errors_(std::move(errors)) {
    // ends_ holds running totals: volumes of 100 and 50 bytes give 100 and 150.
    std::uint64_t end = 0;
    for (const std::filesystem::path& volume : volumes_) {
        std::error_code error;
        const std::uint64_t size = std::filesystem::file_size(volume, error);
        if (error) {
            cannotOpen(volume);
        }
        end += size;
        ends_.push_back(end);
    }
    // The first volume is opened at once to match open_, which starts at 0.
    if (volumes_.empty() || file_.open(volumes_[0], std::ios::in | std::ios::binary) == nullptr) {
        cannotOpen(volumes_.empty() ? std::filesystem::path() : volumes_[0]);
    }
}

void ArchiveInStream::openVolumeAt(std::uint64_t position) {
    // Finds the first end beyond the position: with ends 100 and 150, position 99 is in volume 0
    // and 100 in volume 1. An empty volume repeats the previous end and is passed over. The
    // position must lie before the last end, which Read checks, or the index would run off the
    // list.
    const auto at = std::upper_bound(ends_.begin(), ends_.end(), position);
    const auto index = static_cast<std::size_t>(at - ends_.begin());
    if (index == open_) {
        return;
    }
    file_.close();
    open_ = index;
    if (file_.open(volumes_[index], std::ios::in | std::ios::binary) == nullptr) {
        cannotOpen(volumes_[index]);
    }
}

HRESULT ArchiveInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) noexcept {
    return guarded(*errors_, [&] {
        if (processed != nullptr) {
            *processed = 0;
        }
        if (position_ >= ends_.back() || size == 0) {
            return kOk;
        }
        openVolumeAt(position_);
        const std::uint64_t start = open_ == 0 ? 0 : ends_[open_ - 1];
        // One call stays within one volume: 20 bytes wanted at position 90 of a 100-byte volume
        // yield 10.
        const std::uint64_t wanted = std::min<std::uint64_t>(size, ends_[open_] - position_);
        std::streamsize got = 0;
        // Seek does not touch the file, so the place within the volume is set before each read.
        if (file_.pubseekpos(static_cast<std::streamoff>(position_ - start), std::ios::in) !=
            std::streampos(-1)) {
            got = file_.sgetn(static_cast<char*>(data), static_cast<std::streamsize>(wanted));
        }
        const auto read = got > 0 ? static_cast<std::uint32_t>(got) : 0u;
        position_ += read;
        if (processed != nullptr) {
            *processed = read;
        }
        return kOk;
    });
}

HRESULT ArchiveInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept {
    return guarded(*errors_, [&] {
        std::uint64_t from = 0;
        switch (origin) {
            case kSeekSet:
                break;
            case kSeekCurrent:
                from = position_;
                break;
            case kSeekEnd:
                from = ends_.back();
                break;
            default:
                return kInvalidArgument;
        }
        // Adding 1 before negating avoids overflow for the smallest 64-bit value. An offset of -5
        // from 3 gives 4 + 1 = 5, more than 3, and is refused.
        if (offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) + 1 > from) {
            return kNegativeSeek;
        }
        // A negative offset wraps around as unsigned and so subtracts: 10 with -3 gives 7.
        // Positions past the end are accepted, and Read returns no bytes there.
        position_ = from + static_cast<std::uint64_t>(offset);
        if (position != nullptr) {
            *position = position_;
        }
        return kOk;
    });
}

ItemOutStream::ItemOutStream(const std::filesystem::path& target, const std::string& name,
                             std::shared_ptr<FirstError> errors)
    : file_(std::in_place, target, name), errors_(std::move(errors)) {}

HRESULT ItemOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept {
    return guarded(*errors_, [&] {
        if (processed != nullptr) {
            *processed = 0;
        }
        // The engine may still hold a reference after close() or discard(); a late write is
        // refused.
        if (!file_) {
            return kFail;
        }
        file_->write(std::span(static_cast<const std::uint8_t*>(data), size));
        if (processed != nullptr) {
            *processed = size;
        }
        return kOk;
    });
}

void ItemOutStream::close() {
    if (file_) {
        // Taken out of file_ first, so that the stream counts as closed even if close() throws.
        OutputFile file = std::move(*file_);
        file_.reset();
        file.close();
    }
}

void ItemOutStream::discard() {
    // Destroying the output file without closing it is what abandons the written data.
    file_.reset();
}

}  // namespace kiv::engine
