/*
 * Writes a byte sequence through a single stream that moves from file to file as volumes fill up.
 * openNextVolume adds each file to created_ and points the stream at it, and write cuts the data
 * at volume borders. finish commits the collected files and empties the list; abort, which the
 * destructor also runs, empties it without committing. After finish the object has no open file,
 * so write must not follow it.
 */
#include "kiv/archive_out.h"

#include <algorithm>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "common/volume_names.h"

namespace kiv {
namespace {

bool removeQuietly(const std::filesystem::path& path) noexcept {
    std::error_code error;
    return std::filesystem::remove(path, error) && !error;
}

bool isRegularFile(const std::filesystem::path& path) noexcept {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

ArchiveOut::ArchiveOut(const std::filesystem::path& base, std::uint64_t volumeSize)
    : base_(base), volumeSize_(volumeSize), split_(volumeSize != 0) {
    openNextVolume();
}

ArchiveOut::~ArchiveOut() {
    abort();
}

void ArchiveOut::closeCurrent() {
    // The constructor's first call gets here with nothing open yet.
    if (!stream_.is_open()) {
        return;
    }
    // A full disk may show only when the last buffered bytes go out: test before moving on.
    stream_.flush();
    const bool flushed = static_cast<bool>(stream_);
    stream_.close();
    if (!flushed || !stream_) {
        throw KivError("write failed (disk full?)");
    }
}

void ArchiveOut::openNextVolume() {
    closeCurrent();
    std::filesystem::path path = base_;
    if (split_) {
        // The count rises before use, so volumes are numbered from 1; an unsplit archive keeps the
        // base path.
        path = volumeFileName(base_, ++volumeCount_);
    }
    const auto cannotCreate = [&] { return KivError("cannot create archive file: " + toUtf8Generic(path)); };
    try {
        // The file is listed before the stream opens it, so a failed open still gets it cleaned
        // up.
        created_.push_back(std::make_unique<ReplacementFile>(path));
    } catch (const std::filesystem::filesystem_error&) {
        throw cannotCreate();
    }
    stream_.clear();
    stream_.open(created_.back()->path(), std::ios::binary | std::ios::out | std::ios::trunc);
    if (!stream_) {
        throw cannotCreate();
    }
    inVolume_ = 0;
}

void ArchiveOut::write(const std::uint8_t* data, std::uint64_t length) {
    while (length > 0) {
        std::uint64_t piece = length;
        if (split_) {
            // A full volume is replaced only when more bytes arrive, so data that fills the last
            // one exactly leaves no empty volume behind, which ArchiveIn would refuse. With a
            // volume size of 100, writing 250 bytes gives 100, 100 and 50.
            if (inVolume_ == volumeSize_) {
                openNextVolume();
            }
            piece = std::min(piece, volumeSize_ - inVolume_);
        }
        stream_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(piece));
        if (!stream_) {
            throw KivError("write failed (disk full?)");
        }
        inVolume_ += piece;
        total_ += piece;
        data += piece;
        length -= piece;
    }
}

void ArchiveOut::finish() {
    if (stream_.is_open()) {
        stream_.flush();
        const bool flushed = static_cast<bool>(stream_);
        stream_.close();
        if (!flushed || !stream_) {
            throw KivError("flush failed (disk full?)");
        }
    }
    // Commits start only after the last flush has succeeded, and must come before the clear below,
    // which would delete uncommitted files.
    for (const auto& file : created_) {
        file->commit();
    }
    created_.clear();
    if (split_) {
        removeStaleAfterSplitWrite();
    }
}

void ArchiveOut::removeStaleAfterSplitWrite() noexcept {
    // A reader finds volumes by counting up from .001 and prefers a plain file at the base path, so
    // higher-numbered volumes of an older set, or an older single archive, would be read as ours.
    for (int n = volumeCount_ + 1; isRegularFile(volumeFileName(base_, n)); ++n) {
        removeQuietly(volumeFileName(base_, n));
    }
    if (isRegularFile(base_)) {
        removeQuietly(base_);
    }
}

void ArchiveOut::abort() noexcept {
    try {
        // The stream is closed before the files are dropped, because Windows does not delete a
        // file that is still open in it.
        if (stream_.is_open()) {
            stream_.close();
        }
    } catch (...) {
    }
    // Each uncommitted file removes itself.
    created_.clear();
}

}  // namespace kiv
