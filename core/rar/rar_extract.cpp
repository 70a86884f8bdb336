// Extraction: one pass over the archive, the selected entries written as they come. libarchive
// checks each entry's checksum as it decodes; an entry that fails leaves no file behind.
#include <archive_entry.h>

#include <fstream>
#include <map>
#include <utility>

#include "common/destination_tree.h"
#include "common/entry_selection.h"
#include "common/errors.h"
#include "common/file_times.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "rar/archive_pass.h"
#include "rar/rar_reader.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Counts the bytes of the files written so far against the total to write.
class ProgressCount {
  public:
    ProgressCount(const ProgressFn& progress, std::uint64_t total) : progress_(progress), total_(total) {}

    void add(std::uint64_t n) {
        done_ += n;
        if (progress_) {
            progress_(done_, total_);
        }
    }

  private:
    const ProgressFn& progress_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

void copyFile(const fs::path& source, OutputFile& file, ProgressCount& count) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        throw KivError("cannot open: " + toUtf8Generic(source));
    }
    std::vector<char> buffer(kChunk);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        file.write({reinterpret_cast<const std::uint8_t*>(buffer.data()), n});
        count.add(n);
    }
}

}  // namespace

void RarReader::extractAll(const fs::path& dest, const ProgressFn& progress) const {
    extract(std::vector<bool>(rows_.size(), true), dest, progress);
}

void RarReader::extractEntries(const std::vector<std::string>& names, const fs::path& dest,
                               const ProgressFn& progress) const {
    const EntrySelection selection(names, rows_, EntrySelection::Below::AnyName);
    std::vector<bool> selected(rows_.size());
    bool any = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        selected[i] = selection.selects(rows_[i].name);
        any = any || selected[i];
    }
    if (any) {
        extract(selected, dest, progress);
    }
}

void RarReader::extract(const std::vector<bool>& selected, const fs::path& dest,
                        const ProgressFn& progress) const {
    std::uint64_t total = 0;
    std::size_t remaining = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!selected[i]) {
            continue;
        }
        if (records_[i].encrypted) {
            refuseEncryptedRar();  // before anything is written
        }
        total += rows_[i].isDir ? 0 : rows_[i].size;
        ++remaining;
    }
    DestinationTree tree(dest);
    ProgressCount count(progress, total);
    std::map<std::string, fs::path> written;  // by entry name, for the hard links that follow
    std::vector<std::pair<fs::path, std::int64_t>> folderTimes;
    std::vector<std::uint8_t> buffer(kChunk);

    ArchivePass pass(volumes_);
    std::size_t row = 0;
    for (std::size_t header = 0; remaining > 0; ++header) {
        archive_entry* entry = pass.next();
        if (entry == nullptr) {
            break;
        }
        if (row >= rows_.size() || records_[row].header != header) {
            continue;  // a header the listing left out
        }
        const std::size_t i = row++;
        if (!selected[i]) {
            continue;
        }
        --remaining;
        const any::Entry& item = rows_[i];
        const Record& record = records_[i];
        const fs::path relative = pathFromUtf8(item.name);
        if (!isSafeRelativePath(relative)) {
            throw Corrupted("unsafe entry path: " + item.name);
        }
        if (record.kind == Kind::Folder) {
            folderTimes.emplace_back(tree.folder(relative, item.name), item.mtimeMs);
            continue;
        }
        if (record.kind == Kind::SymbolicLink) {
            continue;  // links are not made: one could lead a later entry out of the destination
        }
        const auto source = written.find(record.linkTarget);
        if (record.kind == Kind::HardLink && source == written.end()) {
            continue;  // its content was not extracted this time
        }
        const fs::path target = tree.file(relative, item.name);
        OutputFile file(target, item.name);
        std::uint64_t size = 0;
        if (record.kind == Kind::HardLink) {
            copyFile(source->second, file, count);
        } else {
            for (std::size_t n = pass.read(buffer); n > 0; n = pass.read(buffer)) {
                file.write({buffer.data(), n});
                size += n;
                count.add(n);
            }
            if (size != item.size) {
                throw Corrupted("size mismatch: " + item.name);
            }
        }
        file.close();
        setFileTimeMs(target, item.mtimeMs);
        written[item.name] = target;
    }
    for (const auto& [folder, mtimeMs] : folderTimes) {
        setFileTimeMs(folder, mtimeMs);
    }
}

}  // namespace kiv
