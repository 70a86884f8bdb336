// Reading RAR 4 and RAR 5 archives, single or split into volumes (x.part1.rar ..., x.rar x.r00 ...),
// through libarchive: listing, and extraction of everything or of named entries and folders under
// the same destination rules as every other reader. libarchive cannot decrypt: an archive whose
// entries are encrypted lists, and refuses to extract them. Everything runs on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/entry.h"
#include "common/progress.h"

namespace kiv {

class RarReader {
  public:
    // Lists the archive (reads it through once); throws on any failure. Headers that are
    // encrypted are refused ("encrypted RAR archives are not supported"): see RarFacts.
    explicit RarReader(const std::filesystem::path& archive);

    const std::vector<any::Entry>& rows() const { return rows_; }
    bool encrypted() const { return encrypted_; }
    std::uint64_t totalSize() const { return totalSize_; }

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) const;
    // The entries of these names and every entry below them, whether or not the archive has an
    // entry for the folder itself.
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress) const;

  private:
    enum class Kind { File, Folder, SymbolicLink, HardLink };
    struct Record {
        std::size_t header = 0;  // the entry's place among the archive's headers
        Kind kind = Kind::File;
        bool encrypted = false;
        std::string linkTarget;  // of a hard link: the entry whose content it shares
    };

    // Extracts the rows whose flags are set, in one pass.
    void extract(const std::vector<bool>& selected, const std::filesystem::path& dest,
                 const ProgressFn& progress) const;

    std::vector<std::filesystem::path> volumes_;
    std::vector<any::Entry> rows_;
    std::vector<Record> records_;  // beside each row
    bool encrypted_ = false;
    std::uint64_t totalSize_ = 0;
};

// kiv::KivError "encrypted RAR archives are not supported".
[[noreturn]] void refuseEncryptedRar();

}  // namespace kiv
