/*
 * Finds the files that make up an archive and maps logical offsets onto them. The constructor
 * settles files_, starts_, total_ and baseOffset_ once, either for an embedded region or for a
 * whole file or volume set; afterwards only the list of open files changes, under lock_. readAt
 * finds the volume that holds an offset, gets it from fileFor and goes on from volume to volume
 * until the request is filled.
 */
#include "kiv/archive_in.h"

#include <algorithm>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "common/volume_names.h"

namespace kiv {
namespace {

// Status with links followed; a missing path is "not found", any other failure is the "status" error.
std::filesystem::file_status statusOf(const std::filesystem::path& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    // A missing path sets the error code as well, so the type tells it from a real failure.
    if (error && status.type() != std::filesystem::file_type::not_found) {
        throw std::filesystem::filesystem_error("status", path, error);
    }
    return status;
}

bool isRegular(const std::filesystem::path& path) {
    return std::filesystem::is_regular_file(statusOf(path));
}

}  // namespace

ArchiveIn::ArchiveIn(const std::filesystem::path& archive, std::uint64_t embeddedOffset,
                     std::uint64_t embeddedLength) {
    if (embeddedLength != 0) {
        if (!isRegular(archive)) {
            throw KivError("archive not found: " + toUtf8Generic(archive));
        }
        const std::uint64_t size = std::filesystem::file_size(archive);
        // Written as a subtraction: offset + length could wrap around for hostile values.
        if (embeddedOffset > size || embeddedLength > size - embeddedOffset) {
            throw Corrupted("embedded archive region out of range");
        }
        files_ = {archive};
        starts_ = {0};
        // With total_ set to the region's length, readAt cannot run on into the rest of the larger
        // file.
        total_ = embeddedLength;
        baseOffset_ = embeddedOffset;
        // Opening the file now makes a failure show here and not at the first read.
        fileFor(0);
        return;
    }

    if (isRegular(archive) && !isNumericExtension(archive)) {
        files_ = {archive};
    } else {
        std::filesystem::path base = archive;
        if (isNumericExtension(archive)) {
            // From a.kiv.002 the base is a.kiv and counting starts again at 1, so any member leads
            // to the whole set.
            base.replace_extension();
        }
        for (int n = 1;; ++n) {
            auto volume = volumeFileName(base, n);
            // The first gap ends the set: with volumes 1, 2 and 4 present, two are taken.
            if (!isRegular(volume)) {
                break;
            }
            files_.push_back(std::move(volume));
        }
        if (files_.empty()) {
            // No volume 1 was found, but a lone file whose name merely ends in a number is still
            // accepted as a single archive.
            if (!isRegular(archive)) {
                throw KivError("archive not found: " + toUtf8Generic(archive));
            }
            files_ = {archive};
        }
    }

    starts_.reserve(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) {
        std::error_code error;
        const std::uint64_t size = std::filesystem::file_size(files_[i], error);
        if (error) {
            throw std::filesystem::filesystem_error("file_size", files_[i], error);
        }
        // Refusing empty volumes keeps starts_ strictly ascending.
        if (size == 0) {
            throw Corrupted("empty volume: " + toUtf8Generic(files_[i]));
        }
        // Past the limit, fileFor would close the first volumes just to hold later ones.
        if (i >= kMaxOpenFiles) {
            // Only proves that the volume opens; it is reopened when a read needs it.
            VolumeFile probe(files_[i]);
        } else {
            fileFor(i);
        }
        // The start is noted before the size is added: sizes 100 and 50 give starts 0 and 100 and
        // a total of 150.
        starts_.push_back(total_);
        total_ += size;
    }
}

ArchiveIn::~ArchiveIn() = default;

std::shared_ptr<const VolumeFile> ArchiveIn::fileFor(std::size_t index) {
    std::lock_guard guard(lock_);
    auto found =
        std::find_if(open_.begin(), open_.end(), [&](const OpenFile& f) { return f.index == index; });
    if (found != open_.end()) {
        open_.splice(open_.begin(), open_, found);
        return open_.front().file;
    }
    auto file = std::make_shared<const VolumeFile>(files_[index]);
    // The new file is already open at this point, so a failed open leaves the list as it was.
    if (open_.size() >= kMaxOpenFiles) {
        open_.pop_back();
    }
    open_.push_front({index, file});
    return file;
}

void ArchiveIn::readAt(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) {
    while (length > 0) {
        if (offset >= total_) {
            throw Corrupted("read past end of archive");
        }
        // The volume is the one before the first start beyond offset. With starts 0 and 100,
        // reading 20 bytes at 90 takes 10 from the first file and then 10 from the start of the
        // second.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const auto index = static_cast<std::size_t>(next - starts_.begin()) - 1;
        const std::uint64_t end = next == starts_.end() ? total_ : *next;
        const auto k = static_cast<std::size_t>(std::min(end - offset, length));

        // The lock is held only inside fileFor, so the read itself does not block other threads.
        const std::shared_ptr<const VolumeFile> file = fileFor(index);
        if (file->readAt(offset - starts_[index] + baseOffset_, buffer, k) < k) {
            throw Corrupted("short read");
        }
        offset += k;
        buffer += k;
        length -= k;
    }
}

}  // namespace kiv
