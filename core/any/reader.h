// One reader over every supported kind of archive: the kind is recognised by content and the work
// is handed to the .kiv reader, the ALZ reader or the 7-Zip engine. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "any/format.h"
#include "common/entry.h"
#include "common/progress.h"

namespace kiv {
struct ArchiveInfo;  // kiv/reader.h
}

namespace kiv::any {

struct ArchiveSummary {
    Format format = Format::Unknown;
    bool encrypted = false;  // .kiv: the archive; other kinds: at least one entry
    std::uint64_t entryCount = 0;
    std::uint64_t totalSize = 0;  // .kiv: raw bytes of all blocks; other kinds: sum of file sizes
};

class Reader {
  public:
    // Opens and lists the archive; throws on any failure. An empty password means none; threads
    // is used by .kiv archives only (0 = all cores).
    Reader(const std::filesystem::path& archive, std::string password, std::uint32_t threads);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const ArchiveSummary& summary() const;
    const std::vector<Entry>& entries() const;
    // What the .kiv reader tells of a .kiv archive (blocks, volumes, stored bytes); null for the
    // other kinds.
    const kiv::ArchiveInfo* kivInfo() const;

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress);
    // The entries that the names select, each at its archive path below dest. For .kiv and ALZ a
    // name selects its entry and, when that is a directory entry, everything below it; for the
    // other kinds a name selects every entry of that name or below it. Nothing selected: nothing
    // happens (for the other kinds dest is not even created).
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kiv::any
