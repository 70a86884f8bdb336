// Listing: one pass over the headers, no entry's data decoded.
#include "rar/rar_reader.h"

#include <archive_entry.h>

#include "rar/archive_pass.h"
#include "rar/rar_facts.h"
#include "rar/rar_volumes.h"

namespace kiv {

RarReader::RarReader(const std::filesystem::path& archive) {
    const RarFacts facts = readRarFacts(archive);
    if (facts.headersEncrypted) {
        refuseEncryptedRar();
    }
    volumes_ = facts.volume ? rarVolumeSet(archive) : std::vector<std::filesystem::path>{archive};
    ArchivePass pass(volumes_);
    std::size_t header = 0;
    for (archive_entry* entry = pass.next(); entry != nullptr; entry = pass.next(), ++header) {
        std::string name = entryName(entry);
        if (name.empty()) {
            continue;  // nothing to name it by, nowhere to put it
        }
        Record record;
        record.header = header;
        const char* hardLink = archive_entry_hardlink_utf8(entry);
        if (hardLink != nullptr) {
            record.kind = Kind::HardLink;
            record.linkTarget = listedName(hardLink);
        } else if (archive_entry_filetype(entry) == AE_IFDIR) {
            record.kind = Kind::Folder;
        } else if (archive_entry_filetype(entry) == AE_IFLNK) {
            record.kind = Kind::SymbolicLink;
        }
        record.encrypted = archive_entry_is_encrypted(entry) != 0;
        const bool isDir = record.kind == Kind::Folder;
        const std::uint64_t size =
            archive_entry_size_is_set(entry) != 0 ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
        const std::int64_t mtimeMs = archive_entry_mtime_is_set(entry) != 0
                                         ? static_cast<std::int64_t>(archive_entry_mtime(entry)) * 1000 +
                                               archive_entry_mtime_nsec(entry) / 1000000
                                         : 0;
        if (!isDir) {
            totalSize_ += size;
        }
        encrypted_ = encrypted_ || record.encrypted;
        rows_.push_back({std::move(name), size, mtimeMs, isDir});
        records_.push_back(std::move(record));
    }
}

}  // namespace kiv
