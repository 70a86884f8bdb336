// One pass through a RAR archive, all its volumes, with libarchive: header after header, each
// entry's data read or skipped in turn. Volumes are read through the system's own streams, so the
// same code opens every file name on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rar/name_locale.h"

struct archive;
struct archive_entry;

namespace kiv {

class ArchivePass {
  public:
    // Opens the volumes in order; kiv::KivError "cannot open: " + path, kiv::Corrupted when
    // libarchive cannot read them as RAR.
    explicit ArchivePass(const std::vector<std::filesystem::path>& volumes);
    ~ArchivePass();
    ArchivePass(const ArchivePass&) = delete;
    ArchivePass& operator=(const ArchivePass&) = delete;

    // The next entry's header, null at the end of the archive. Valid until the next call.
    archive_entry* next();
    // Up to buffer.size() bytes of the current entry's data; 0 at its end.
    std::size_t read(std::span<std::uint8_t> buffer);
    // Passes over the current entry's data.
    void skip();

    // One volume's file, read through the system's stream (defined with the callbacks).
    struct Volume;

  private:
    struct ArchiveFree {
        void operator()(archive* handle) const;
    };

    [[noreturn]] void fail() const;

    Utf8NameLocale locale_;  // before the archive, which learns the names' character set once
    std::string failure_;    // a volume that could not be opened
    std::vector<std::unique_ptr<Volume>> volumes_;
    std::unique_ptr<archive, ArchiveFree> archive_;
};

// A name libarchive reports (null: none) in the form of the listing: '/' separators, no trailing '/'.
std::string listedName(const char* name);
// The entry's name in that form, from its UTF-8 spelling where libarchive has one.
std::string entryName(archive_entry* entry);

}  // namespace kiv
