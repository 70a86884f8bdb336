// Selected extraction: named entries and everything below named folders, on the calling thread,
// decoding only the blocks that hold selected content.
#include <optional>
#include <set>

#include "common/destination_tree.h"
#include "common/entry_selection.h"
#include "common/errors.h"
#include "common/file_times.h"
#include "common/folder_times.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "kiv/hash.h"
#include "kiv/reader_impl.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// The block decoded last: consecutive small files that share a block decode it once.
class BlockCache {
  public:
    explicit BlockCache(Reader::Impl& archive) : archive_(archive) {}

    // The reference is to raw_, so its content lasts only until a call with another index. An
    // empty cached_ differs from every i, so the first call loads a block even for index 0.
    const std::vector<std::uint8_t>& get(std::uint64_t i) {
        if (cached_ != i) {
            if (i >= archive_.directory.blocks.size()) {
                throw Corrupted("block index out of range");
            }
            // Forgotten before raw_ is overwritten: if reading or decoding throws, cached_ must
            // not name a block that raw_ no longer holds.
            cached_.reset();
            archive_.readStoredBlock(i, stored_);
            archive_.decodeBlock(i, stored_, raw_);
            cached_ = i;
        }
        return raw_;
    }

  private:
    Reader::Impl& archive_;
    std::optional<std::uint64_t> cached_;
    std::vector<std::uint8_t> stored_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace

void Reader::extractEntries(const std::vector<std::string>& names, const fs::path& destination,
                            const ProgressFn& progress) const {
    Impl& self = *impl_;
    self.deriveKeyOnce();

    const EntrySelection selection(names, self.directory.entries);
    std::vector<const Entry*> selected;
    std::uint64_t total = 0;
    const Entry* firstContent = nullptr;
    for (const Entry& entry : self.directory.entries) {
        if (selection.selects(entry.name)) {
            selected.push_back(&entry);
            if (!entry.isDir) {
                // Saturates instead of wrapping; total serves only as the progress callback's
                // upper figure.
                total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
            }
            if (!entry.isDir && entry.size != 0 && firstContent == nullptr) {
                firstContent = &entry;
            }
        }
    }
    // The key is tried on the first block that will be needed, before the destination tree is set
    // up. A selection of folders and empty files needs no block and skips this.
    if (firstContent != nullptr) {
        self.checkKeyWith(firstContent->block);
    }
    DestinationTree tree(destination);

    FolderTimes folderTimes(tree.root());
    BlockCache cache(self);
    std::uint64_t done = 0;
    Xxh3Stream hash;
    // Entries come in directory order, and each is checked as its turn comes, so those before a
    // faulty one are already extracted when it throws.
    for (const Entry* entry : selected) {
        const fs::path path = pathFromUtf8(entry->name);
        if (!isSafeRelativePath(path)) {
            throw Corrupted("unsafe entry path: " + entry->name);
        }
        if (entry->isDir) {
            const fs::path target = tree.folder(path, entry->name);
            setFileTimeMs(target, entry->mtimeMs);
            folderTimes.add(entry->name, entry->mtimeMs);
            continue;
        }
        const fs::path target = tree.file(path, entry->name);
        OutputFile out(target, entry->name);
        hash.reset();
        std::uint64_t block = entry->block;
        std::uint64_t position = entry->offset;
        std::uint64_t left = entry->size;
        // With raw blocks of 100 bytes, an entry at offset 70 with size 150 takes 30, 100 and 20
        // bytes from three consecutive blocks. An empty entry skips the loop and leaves an empty
        // file.
        while (left > 0) {
            const std::vector<std::uint8_t>& raw = cache.get(block);
            // Keeps the subtraction below from wrapping, and n from being 0 when a block is empty
            // or the offset equals its size.
            if (position >= raw.size()) {
                throw Corrupted("entry offset out of range");
            }
            const std::uint64_t n = std::min<std::uint64_t>(left, raw.size() - position);
            const std::span<const std::uint8_t> piece(raw.data() + position, static_cast<std::size_t>(n));
            out.write(piece);
            hash.update(piece);
            left -= n;
            done += n;
            if (progress) {
                progress(done, total);
            }
            ++block;
            position = 0;
        }
        // Empty files are exempt because their stored hash is 0, which is not the digest of no
        // bytes.
        if (entry->size != 0 && hash.digest() != entry->contentHash) {
            out.closeWithoutReplacing();
            throw Corrupted("content checksum mismatch: " + entry->name);
        }
        out.close();
        // Set after the close, since writing to the file would change its time again.
        setFileTimeMs(target, entry->mtimeMs);
    }
    // Comes last because creating files inside a folder changes that folder's own modification
    // time.
    folderTimes.restore();
}

}  // namespace kiv
