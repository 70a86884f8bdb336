/*
 * Writes an archive: header, blocks, directory, footer. create settles options, inputs and key,
 * then hands the blocks to ArchiveWriter, which lays all file contents end to end and cuts them
 * into blocks of equal size, the last possibly shorter. The calling thread plans the blocks, pool
 * tasks fill, compress, seal and hash them, and one writer thread puts them out in index order.
 * The directory can only be encoded after run has returned, because the tasks fill in the content
 * hashes and the writer thread collects the block records.
 */
#include "kiv/writer.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "common/errors.h"
#include "kiv/archive_out.h"
#include "kiv/byte_vector.h"
#include "kiv/codec.h"
#include "kiv/crypto.h"
#include "kiv/format.h"
#include "kiv/gather.h"
#include "kiv/hash.h"
#include "kiv/input_file.h"
#include "kiv/pipeline.h"
#include "kiv/thread_pool.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// Runs before any input is gathered. A volumeSize of 0 means an archive that is not split, so the
// minimum applies to other values only.
void checkOptions(const WriteOptions& options) {
    if (options.blockSize < format::kMinBlockSize || options.blockSize > format::kMaxBlockSize) {
        throw KivError("block size out of range");
    }
    if (options.encryptIndex && options.password.empty()) {
        throw KivError("header encryption requires a password");
    }
    if (options.volumeSize != 0 && options.volumeSize < format::kMinVolumeSize) {
        throw KivError("volume size too small");
    }
    if (options.codec > format::kCodecXz) {
        throw KivError("unknown codec");
    }
}

// A file that the block's task reads into the block at start.
struct FilePiece {
    std::size_t item;
    std::size_t start;
};

// A block on its way from its task to the writer thread: data is exactly what goes into the
// archive, sealed if there is a key, and record describes those bytes.
struct SealedBlock {
    ByteVector data;
    format::BlockRecord record;
};

// One write: owns the pipeline's three roles (producer, block task, ordered writer).
class ArchiveWriter {
  public:
    // Apart from inputBytes the arguments are kept as references, so they must outlive this
    // object.
    ArchiveWriter(const WriteOptions& options, const std::optional<ArchiveKey>& key,
                  std::vector<InputItem>& items, std::uint64_t inputBytes, ArchiveOut& out,
                  const ProgressFn& progress)
        : options_(options),
          key_(key),
          items_(items),
          inputBytes_(inputBytes),
          out_(out),
          progress_(progress),
          pipeline_(workerCount(options.threads), options.blockSize) {}

    // Runs the pipeline; returns the block records in index order or rethrows the first error.
    std::vector<format::BlockRecord> run() {
        // Declared before the writer thread, so a pool that fails to start leaves no thread to
        // join. It is joined when run leaves, by return or by exception, so no task is still
        // running when the caller touches the items.
        ThreadPool pool(pipeline_.workers());
        pool_ = &pool;
        std::thread writer([this] { orderedBlockWriter(); });
        try {
            produceBlocks();
        } catch (...) {
            // Nothing may leave run while the writer thread is joinable, so an error here is
            // recorded and rethrown after the join.
            pipeline_.fail(std::current_exception());
        }
        // Without the final count the writer thread would wait forever for a block after the last
        // one.
        pipeline_.producerFinished(nextIndex_.load());
        writer.join();
        pipeline_.rethrowFirstError();
        return std::move(records_);
    }

  private:
    // Fills blocks in index order. A file that lies inside one block is only given its place there:
    // the block's task reads and hashes it, so that reading many small files runs on every worker
    // instead of the calling thread. Files that cross a block boundary are read here, in order,
    // because their hash runs through several blocks. A block's buffer is only allocated here when
    // such a file needs it; otherwise its task allocates it when it starts, so that queued blocks
    // take no memory.
    void produceBlocks() {
        ByteVector buffer;
        std::size_t planned = 0;  // bytes of the block being filled, read or not
        std::vector<FilePiece> pieces;
        std::uint64_t position = 0;
        Xxh3Stream hash;
        // Here planned equals position % blockSize, because a block is submitted the moment it is
        // full. The moved-from buffer and list are replaced by fresh empty ones for the next
        // block.
        const auto submitIfFull = [&] {
            if (planned == options_.blockSize) {
                submitBlock(std::move(buffer), planned, std::move(pieces));
                buffer = {};
                planned = 0;
                pieces = {};
            }
        };
        for (std::size_t k = 0; k < items_.size(); ++k) {
            InputItem& item = items_[k];
            if (pipeline_.failed()) {
                return;
            }
            // Directories and empty files occupy no bytes in any block and keep the block and
            // offset they came with.
            if (item.isDir || item.size == 0) {
                continue;
            }
            // With 4 MiB blocks, position 9 MiB gives block 2 and offset 1 MiB.
            item.block = position / options_.blockSize;
            item.offset = static_cast<std::uint32_t>(position % options_.blockSize);
            // With 4 MiB blocks and 3 MiB planned, a file of 1 MiB just fits and completes the
            // block; one byte more and it takes the path below, which splits it over two blocks.
            if (item.size <= options_.blockSize - planned) {
                pieces.push_back({k, planned});
                planned += static_cast<std::size_t>(item.size);
                position += item.size;
                submitIfFull();
                continue;
            }
            InputFile in = openInput(item);
            hash.reset();
            std::uint64_t remaining = item.size;
            while (remaining > 0 && !pipeline_.failed()) {
                const std::size_t room = options_.blockSize - planned;
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, room));
                // Reserving the whole block at once avoids regrowing it for later files. The
                // resize may also span places planned for earlier small files; those stay gaps
                // until the block's task reads the files into them.
                buffer.reserve(options_.blockSize);
                buffer.resize(planned + n);
                readInput(in, item, buffer.data() + planned, n);
                hash.update(std::span(buffer).subspan(planned, n));
                planned += n;
                position += n;
                remaining -= n;
                submitIfFull();
            }
            // After a failure this covers only part of the file, but run then throws before the
            // hash is used.
            item.contentHash = hash.digest();
        }
        // The last block may be short. Without any content no block is submitted and run returns
        // no records.
        if (!pipeline_.failed() && planned != 0) {
            submitBlock(std::move(buffer), planned, std::move(pieces));
        }
    }

    static InputFile openInput(const InputItem& item) {
        try {
            return InputFile(item.path);
        } catch (const std::system_error&) {
            throw KivError("cannot open input: " + item.name);
        }
    }

    // A short read must be an error: the positions of all following files were computed from
    // item.size.
    static void readInput(InputFile& in, const InputItem& item, std::uint8_t* buffer, std::size_t n) {
        if (in.read(buffer, n) != n) {
            throw KivError("failed to read input (file changed?): " + item.name);
        }
    }

    // raw holds the block's first bytes (those read here) or nothing; size is the block's size.
    void submitBlock(ByteVector raw, std::size_t size, std::vector<FilePiece> pieces) {
        // Waiting here bounds the blocks in flight. On failure the block is dropped without using
        // up an index.
        if (!pipeline_.acquirePermit()) {
            return;
        }
        const std::uint64_t index = nextIndex_.fetch_add(1);
        pool_->submit([this, index, size, block = std::move(raw), files = std::move(pieces)]() mutable {
            compressBlockTask(index, std::move(block), size, files);
        });
    }

    // noexcept because a pool task must not throw; errors go to the pipeline. Checking for failure
    // first lets the pool's destructor run through the remaining queue quickly.
    void compressBlockTask(std::uint64_t index, ByteVector raw, std::size_t size,
                           const std::vector<FilePiece>& pieces) noexcept {
        if (pipeline_.failed()) {
            return;
        }
        try {
            // Grows the buffer to the full block, since files planned after the last bytes read by
            // the calling thread, or all of them, still have no room.
            raw.resize(size);
            // Each item belongs to exactly one task: its hash is read by the calling thread only
            // after the pool is joined.
            for (const FilePiece& piece : pieces) {
                InputItem& item = items_[piece.item];
                InputFile in = openInput(item);
                const auto bytes = std::span(raw).subspan(piece.start, static_cast<std::size_t>(item.size));
                readInput(in, item, bytes.data(), bytes.size());
                item.contentHash = xxh3(bytes);
            }
            SealedBlock block;
            block.record.rawSize = static_cast<std::uint32_t>(raw.size());
            block.record.codec = format::kCodecStore;
            if (options_.codec != format::kCodecStore) {
                // Sized for the worst case but touched only where written: a finished block that
                // waits for the writer holds the memory of its compressed size.
                ByteVector compressed(compressBound(raw.size()));
                compressed.resize(compressBlockTo(options_.codec, raw, options_.level, compressed));
                // Compression has to gain at least one byte: a 1000-byte block that compresses to
                // 1000 is stored raw, one that reaches 999 is kept compressed. The codec is
                // therefore recorded per block.
                if (compressed.size() < raw.size()) {
                    block.data = std::move(compressed);
                    block.record.codec = options_.codec;
                }
            }
            // Tests the record and not the options, so it also covers blocks that did not shrink.
            if (block.record.codec == format::kCodecStore) {
                block.data = std::move(raw);
            }
            // Sealing follows compression because sealed bytes no longer compress. The index goes
            // into the seal, and the reader opens the block with its position in the directory, so
            // the two must agree.
            if (key_) {
                const std::vector<std::uint8_t> sealed = sealBlock(*key_, block.data, index);
                block.data.assign(sealed.begin(), sealed.end());
            }
            block.record.storedSize = block.data.size();
            // Taken over the final bytes, sealed or not, because the reader checks the hash before
            // it opens a block.
            block.record.hash = xxh3(block.data);
            pipeline_.finished(index, std::move(block));
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    // noexcept because an exception leaving a thread ends the process. While the pipeline runs,
    // this is the only thread that uses out_ and records_.
    void orderedBlockWriter() noexcept {
        try {
            std::uint64_t done = 0;
            for (std::uint64_t next = 0;; ++next) {
                // Empty after a failure or once the last submitted block has been written.
                auto block = pipeline_.waitFor(next);
                if (!block) {
                    return;
                }
                out_.write(block->data.data(), block->data.size());
                // Appended in index order, so a record's position in the list is its block's
                // index.
                records_.push_back(block->record);
                // The permit comes back only after the write, so finished blocks waiting for a
                // slow disk still hold the producer back.
                pipeline_.releasePermit();
                done += block->record.rawSize;
                // Called on this thread. An exception from it stops the pipeline and reaches the
                // caller of run.
                if (progress_) {
                    progress_(done, inputBytes_);
                }
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    const WriteOptions& options_;
    const std::optional<ArchiveKey>& key_;
    std::vector<InputItem>& items_;
    std::uint64_t inputBytes_;
    ArchiveOut& out_;
    const ProgressFn& progress_;
    Pipeline<SealedBlock> pipeline_;
    // Points to the pool local to run and is valid only during that call.
    ThreadPool* pool_ = nullptr;
    // Advanced only by submitBlock on the calling thread, so it is also the number of blocks
    // submitted.
    std::atomic<std::uint64_t> nextIndex_{0};
    std::vector<format::BlockRecord> records_;
};

// Call it after run, when block, offset and contentHash are final.
std::vector<Entry> entriesOf(const std::vector<InputItem>& items) {
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (const InputItem& item : items) {
        Entry entry;
        entry.name = item.name;
        entry.size = item.isDir ? 0 : item.size;
        entry.mtimeMs = item.mtimeMs;
        entry.attributes = 0;
        entry.isDir = item.isDir;
        entry.contentHash = item.contentHash;
        entry.block = item.block;
        entry.offset = item.offset;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

WriteResult create(const fs::path& output, const std::vector<fs::path>& inputs, const WriteOptions& options,
                   const ProgressFn& progress) {
    sodiumInit();
    checkOptions(options);
    std::vector<InputItem> items = gatherInputs(inputs, output, options.volumeSize != 0);

    WriteResult result;
    for (const InputItem& item : items) {
        if (!item.isDir) {
            ++result.files;
            result.inputBytes += item.size;
        }
    }

    format::Header header;
    header.codec = options.codec;
    header.blockSize = options.blockSize;
    std::optional<ArchiveKey> key;
    // A password alone turns on encryption. Salt, cipher and cost settings go into the header
    // because the reader derives the same key from them.
    if (!options.password.empty()) {
        fillRandom(header.salt);
        header.cipher = defaultCipher();
        header.kdfOps = kdfDefaultOps();
        header.kdfMemKiB = kdfDefaultMemKiB();
        key = deriveKey(header.cipher, options.password, header.salt.data(), header.kdfOps, header.kdfMemKiB);
        header.flags |= format::kFlagEncrypted;
        if (options.encryptIndex) {
            header.flags |= format::kFlagEncryptedDirectory;
        }
    }
    if (options.volumeSize != 0) {
        header.flags |= format::kFlagSplit;
    }

    // From here on every exception passes through abort.
    ArchiveOut out(output, options.volumeSize);
    try {
        const auto headerBytes = format::encodeHeader(header);
        out.write(headerBytes.data(), headerBytes.size());

        ArchiveWriter writer(options, key, items, result.inputBytes, out, progress);
        const std::vector<format::BlockRecord> records = writer.run();

        const std::vector<std::uint8_t> raw = format::encodeDirectory(records, entriesOf(items));
        // The directory is compressed with Zstandard whatever codec the blocks use, and the reader
        // relies on that.
        std::vector<std::uint8_t> stored = compressBlock(format::kCodecZstd, raw, 9);
        if (options.encryptIndex) {
            // key is set here: checkOptions refuses encryptIndex without a password.
            stored = sealBlock(*key, stored, format::kDirectoryNonce);
        }

        format::Footer footer;
        footer.flags = header.flags;
        // Must be taken before the directory is written, while the total is still the directory's
        // start.
        footer.directoryOffset = out.total();
        footer.directoryStoredLength = stored.size();
        footer.directoryRawLength = raw.size();
        footer.directoryHash = xxh3(stored);
        footer.volumeSize = options.volumeSize;
        out.write(stored.data(), stored.size());
        const auto footerBytes = format::encodeFooter(footer);
        out.write(footerBytes.data(), footerBytes.size());
        out.finish();

        result.archiveBytes = out.total();
        result.blocks = records.size();
        return result;
    } catch (...) {
        // run has already joined its threads, so nothing else is writing to out.
        out.abort();
        throw;
    }
}

}  // namespace kiv
