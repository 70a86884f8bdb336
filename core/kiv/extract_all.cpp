// Whole-archive extraction: the calling thread hands out the blocks in order, pool workers read,
// verify, open and decode them, one writer thread streams the bytes into the files in data order. A block
// that lies wholly inside a large file is decoded by its worker straight into its place in the file
// (the writer gave the file its size first), so the writer has nothing to copy for it.
#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/destination_tree.h"
#include "common/errors.h"
#include "common/file_space.h"
#include "common/file_times.h"
#include "common/folder_times.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "kiv/buffer_pool.h"
#include "kiv/hash.h"
#include "kiv/pipeline.h"
#include "kiv/reader_impl.h"
#include "kiv/thread_pool.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

struct DataFile {
    const Entry* entry;
    std::uint64_t position;
};

fs::path safeRelative(const Entry& entry) {
    fs::path path = pathFromUtf8(entry.name);
    if (!isSafeRelativePath(path)) {
        throw Corrupted("unsafe entry path: " + entry.name);
    }
    return path;
}

// Walks the data files through consecutive blocks: which part of a block belongs to which file.
// The hashing and the writing stage each keep one, so both cut the blocks up the same way.
class FileCursor {
  public:
    explicit FileCursor(const std::vector<DataFile>& files) : files_(files) {}

    bool between() const { return left_ == 0; }
    bool exhausted() const { return current_ == files_.size(); }
    std::size_t index() const { return current_; }
    const Entry& entry() const { return *files_[current_].entry; }
    std::uint64_t position() const { return files_[current_].position; }

    // Starts the next data file; the caller has checked that one is left.
    void start() { left_ = files_[current_].entry->size; }
    // The next piece of the current file at the front of rest; removes it from rest.
    std::span<const std::uint8_t> take(std::span<const std::uint8_t>& rest) {
        const auto piece = rest.first(static_cast<std::size_t>(std::min<std::uint64_t>(left_, rest.size())));
        left_ -= piece.size();
        rest = rest.subspan(piece.size());
        return piece;
    }
    // After take: the current file is complete; moves on to the next one.
    bool completed() const { return left_ == 0; }
    void advance() { ++current_; }

  private:
    const std::vector<DataFile>& files_;
    std::size_t current_ = 0;
    std::uint64_t left_ = 0;
};

// A decoded block: in a buffer of its own, or already in its place in the file it belongs to.
struct DecodedBlock {
    std::vector<std::uint8_t> buffer;
    std::optional<FileView> placed;

    std::span<const std::uint8_t> bytes() const {
        if (placed) {
            return placed->bytes();
        }
        return buffer;
    }
};

// The file, if any, that workers may decode blocks into: the one the writer has open, when it
// reserved the file's space. Positions count raw bytes from the start of the archive's data.
class PlacementBoard {
  public:
    void open(std::uint64_t begin, std::uint64_t end, std::shared_ptr<const FileSpace> space) {
        std::lock_guard lock(mutex_);
        begin_ = begin;
        end_ = end;
        space_ = std::move(space);
    }
    void close() {
        std::lock_guard lock(mutex_);
        space_.reset();
    }

    // The place of the data bytes [begin, begin + length), when they all lie in the open file.
    std::optional<FileView> viewFor(std::uint64_t begin, std::uint64_t length) {
        std::shared_ptr<const FileSpace> space;
        std::uint64_t fileBegin = 0;
        {
            std::lock_guard lock(mutex_);
            if (!space_ || begin < begin_ || begin > end_ || length > end_ - begin) {
                return std::nullopt;
            }
            space = space_;
            fileBegin = begin_;
        }
        return space->view(begin - fileBegin, static_cast<std::size_t>(length));
    }

  private:
    std::mutex mutex_;
    std::uint64_t begin_ = 0;
    std::uint64_t end_ = 0;
    std::shared_ptr<const FileSpace> space_;
};

class WholeExtraction {
  public:
    WholeExtraction(Reader::Impl& archive, DestinationTree& destination, std::vector<DataFile> files,
                    const ProgressFn& progress)
        : archive_(archive),
          destination_(destination),
          files_(std::move(files)),
          digests_(files_.size()),
          progress_(progress),
          pipeline_(workerCount(archive.threads), archive.info.blockSize) {
        blockStarts_.reserve(archive_.directory.blocks.size() + 1);
        std::uint64_t start = 0;
        for (const format::BlockRecord& block : archive_.directory.blocks) {
            blockStarts_.push_back(start);
            start += block.rawSize;
        }
        blockStarts_.push_back(start);
        // Space is reserved from the directory's sizes before any block is read: never past the
        // first block that cannot decode to what it declares, so that damage is reported as
        // damage and a few hostile bytes cannot claim the disk.
        producibleEnd_ = start;
        for (std::uint64_t i = 0; i < archive_.directory.blocks.size(); ++i) {
            if (!archive_.mayProduceRawSize(i)) {
                producibleEnd_ = blockStarts_[i];
                break;
            }
        }
    }

    void run() {
        ThreadPool pool(pipeline_.workers());
        // Consuming is split in two ordered stages on two threads, so that hashing a block and
        // writing the one before it overlap: the writer thread only writes.
        std::thread hasher([this] { orderedHasher(); });
        std::thread writer([this] { orderedFileWriter(); });
        // Blocks are handed out only once the first file is open, so that the first workers can
        // decode theirs into place too instead of into buffers that the pools then keep.
        writerStarted_.get_future().wait();
        try {
            const std::uint64_t count = archive_.directory.blocks.size();
            for (std::uint64_t i = 0; i < count; ++i) {
                if (!pipeline_.acquirePermit()) {
                    break;
                }
                pool.submit([this, i] { decodeBlockTask(i); });
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
        writer.join();
        hasher.join();
        pipeline_.rethrowFirstError();
    }

  private:
    // Reading is the workers' too: one thread alone reads no faster than the rest decode.
    void decodeBlockTask(std::uint64_t i) noexcept {
        if (pipeline_.failed()) {
            return;
        }
        try {
            DecodedBlock block;
            block.placed = placements_.viewFor(blockStarts_[i], blockStarts_[i + 1] - blockStarts_[i]);
            if (block.placed && archive_.storedAsRaw(i)) {
                archive_.readRawBlockInto(i, block.placed->bytes());
                pipeline_.finished(i, std::move(block));
                return;
            }
            std::vector<std::uint8_t> stored = storedBuffers_.take();
            archive_.readStoredBlock(i, stored);
            if (block.placed) {
                archive_.decodeBlockInto(i, stored, block.placed->bytes());
            } else {
                block.buffer = rawBuffers_.take();
                archive_.decodeBlock(i, stored, block.buffer);
            }
            storedBuffers_.give(std::move(stored));
            pipeline_.finished(i, std::move(block));
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    // Whether the first block that starts inside the data file at position with size bytes lies
    // wholly inside it, so that its worker can decode it into place: such a file is worth giving
    // its size first.
    bool holdsWholeBlock(std::uint64_t position, std::uint64_t size) const {
        const auto first = std::lower_bound(blockStarts_.begin(), blockStarts_.end() - 1, position);
        return first != blockStarts_.end() - 1 && *(first + 1) - position <= size;
    }

    // How much of the data file at position with size bytes its blocks can produce at most.
    std::uint64_t reservableSize(std::uint64_t position, std::uint64_t size) const {
        return position >= producibleEnd_ ? 0 : std::min(size, producibleEnd_ - position);
    }

    // First stage: takes the blocks in order, hashes each file's pieces and records the digest of
    // every file that ends in the block before handing the block on to the writer. Layout faults
    // are left to the writer, which reports them at the point where it meets them.
    void orderedHasher() noexcept {
        try {
            const std::uint64_t count = archive_.directory.blocks.size();
            FileCursor cursor(files_);
            Xxh3Stream hash;
            for (std::uint64_t next = 0; next < count; ++next) {
                auto block = pipeline_.waitFor(next, count);
                if (!block) {
                    return;
                }
                std::span<const std::uint8_t> rest = block->bytes();
                while (!rest.empty() && !(cursor.between() && cursor.exhausted())) {
                    if (cursor.between()) {
                        hash.reset();
                        cursor.start();
                    }
                    hash.update(cursor.take(rest));
                    if (cursor.completed()) {
                        digests_[cursor.index()] = hash.digest();
                        cursor.advance();
                    }
                }
                pipeline_.handedOn(next, std::move(*block));
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    // Second stage: writes every file in data order, checks its digest once it is closed and sets
    // its time, then gives the block's buffer back, releases the permit and reports progress. A
    // file that holds a whole block is opened as soon as the file before it is complete (or at
    // the start), before its first block arrives, so that its workers can decode into it early.
    void orderedFileWriter() noexcept {
        try {
            const std::uint64_t count = archive_.directory.blocks.size();
            FileCursor cursor(files_);
            std::optional<OutputFile> out;
            fs::path target;
            const auto openNext = [&] {
                if (cursor.exhausted()) {
                    throw Corrupted("unexpected trailing block data");
                }
                const Entry& entry = cursor.entry();
                target = destination_.file(pathFromUtf8(entry.name), entry.name);
                out.emplace(target, entry.name);
                const std::uint64_t reservable = reservableSize(cursor.position(), entry.size);
                if (holdsWholeBlock(cursor.position(), reservable)) {
                    if (auto space = out->reserve(reservable)) {
                        placements_.open(cursor.position(), cursor.position() + reservable, std::move(space));
                    }
                }
                cursor.start();
            };
            const auto openNextEarly = [&] {
                if (!out && !cursor.exhausted() && holdsWholeBlock(cursor.position(), cursor.entry().size)) {
                    openNext();
                }
            };
            std::uint64_t done = 0;
            openNextEarly();
            signalStarted();
            for (std::uint64_t next = 0;; ++next) {
                if (next == count) {
                    if (!cursor.exhausted() || out) {
                        throw Corrupted("archive data ended unexpectedly");
                    }
                    return;
                }
                auto block = pipeline_.waitForHandedOn(next);
                if (!block) {
                    return;
                }
                std::span<const std::uint8_t> rest = block->bytes();
                while (!rest.empty()) {
                    if (!out) {
                        openNext();
                    }
                    const auto piece = cursor.take(rest);
                    if (block->placed) {
                        out->skip(piece.size());  // already in place
                    } else {
                        out->write(piece);
                    }
                    if (cursor.completed()) {
                        placements_.close();
                        const Entry& entry = cursor.entry();
                        if (digests_[cursor.index()] != entry.contentHash) {
                            out->closeWithoutReplacing();
                            out.reset();
                            throw Corrupted("content checksum mismatch: " + entry.name);
                        }
                        out->close();
                        out.reset();
                        setFileTimeMs(target, entry.mtimeMs);
                        cursor.advance();
                    }
                }
                done += block->bytes().size();
                if (!block->placed) {
                    rawBuffers_.give(std::move(block->buffer));
                }
                block.reset();  // a placed block's mapping is undone before its permit is released
                pipeline_.releasePermit();
                if (progress_) {
                    progress_(done, archive_.info.rawBytes);
                }
                openNextEarly();
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
            signalStarted();
        }
    }

    // Once only: the writer may fail before or after it has started.
    void signalStarted() {
        if (!writerStartSignalled_) {
            writerStartSignalled_ = true;
            writerStarted_.set_value();
        }
    }

    Reader::Impl& archive_;
    DestinationTree& destination_;
    std::vector<DataFile> files_;
    // digests_[k]: written by the hasher before it hands on the block where file k ends, read by
    // the writer after it takes that block (the pipeline's mutex orders the two).
    std::vector<std::uint64_t> digests_;
    const ProgressFn& progress_;
    // Two pools, so that buffers for stored blocks keep the size of stored blocks (often a fraction
    // of the raw size) instead of all growing to the raw size.
    BufferPool storedBuffers_;
    BufferPool rawBuffers_;
    // blockStarts_[i]: the data position of block i's first raw byte; one more at the end.
    std::vector<std::uint64_t> blockStarts_;
    // The data position up to which every block can decode to its declared raw size.
    std::uint64_t producibleEnd_ = 0;
    PlacementBoard placements_;
    std::promise<void> writerStarted_;
    bool writerStartSignalled_ = false;  // the writer thread's own
    Pipeline<DecodedBlock> pipeline_;
};

}  // namespace

void Reader::extractAll(const fs::path& destination, const ProgressFn& progress) const {
    Impl& self = *impl_;
    self.deriveKeyOnce();
    if (!self.directory.blocks.empty()) {
        self.checkKeyWith(0);
    }
    DestinationTree tree(destination);

    std::vector<DataFile> files;
    FolderTimes folderTimes(tree.root());
    for (const Entry& entry : self.directory.entries) {
        const fs::path relative = safeRelative(entry);
        if (entry.isDir) {
            const fs::path target = tree.folder(relative, entry.name);
            setFileTimeMs(target, entry.mtimeMs);
            folderTimes.add(entry.name, entry.mtimeMs);
        } else if (entry.size == 0) {
            const fs::path target = tree.file(relative, entry.name);
            OutputFile(target, entry.name).close();
            setFileTimeMs(target, entry.mtimeMs);
        } else {
            files.push_back({&entry, entry.block * self.info.blockSize + entry.offset});
        }
    }

    std::stable_sort(files.begin(), files.end(),
                     [](const DataFile& a, const DataFile& b) { return a.position < b.position; });
    std::uint64_t expected = 0;
    for (const DataFile& file : files) {
        if (file.position != expected) {
            throw Corrupted("non-contiguous entry layout");
        }
        // Saturates: hostile sizes must not wrap the sum back onto a plausible value.
        expected = file.entry->size > UINT64_MAX - expected ? UINT64_MAX : expected + file.entry->size;
    }
    if (expected != self.info.rawBytes) {
        throw Corrupted("entry sizes do not match block data");
    }

    if (self.directory.blocks.empty()) {
        if (progress) {
            progress(0, 0);
        }
    } else {
        WholeExtraction(self, tree, std::move(files), progress).run();
    }
    folderTimes.restore();
}

}  // namespace kiv
