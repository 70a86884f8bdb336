#include "kiv/writer.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "common/errors.h"
#include "kiv/archive_out.h"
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

struct SealedBlock {
    std::vector<std::uint8_t> data;
    format::BlockRecord record;
};

// One write: owns the pipeline's three roles (producer, block task, ordered writer).
class ArchiveWriter {
  public:
    ArchiveWriter(const WriteOptions& options, const std::optional<ArchiveKey>& key,
                  std::vector<InputItem>& items, std::uint64_t inputBytes, ArchiveOut& out,
                  const ProgressFn& progress)
        : options_(options),
          key_(key),
          items_(items),
          inputBytes_(inputBytes),
          out_(out),
          progress_(progress),
          pipeline_(workerCount(options.threads)) {}

    // Runs the pipeline; returns the block records in index order or rethrows the first error.
    std::vector<format::BlockRecord> run() {
        ThreadPool pool(pipeline_.workers());
        pool_ = &pool;
        std::thread writer([this] { orderedBlockWriter(); });
        try {
            produceBlocks();
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
        pipeline_.producerFinished(nextIndex_.load());
        writer.join();
        pipeline_.rethrowFirstError();
        return std::move(records_);
    }

  private:
    void produceBlocks() {
        std::vector<std::uint8_t> buffer;
        buffer.reserve(options_.blockSize);
        std::uint64_t position = 0;
        Xxh3Stream hash;
        for (InputItem& item : items_) {
            if (pipeline_.failed()) {
                return;
            }
            if (item.isDir || item.size == 0) {
                continue;
            }
            item.block = position / options_.blockSize;
            item.offset = static_cast<std::uint32_t>(position % options_.blockSize);
            std::optional<InputFile> in;
            try {
                in.emplace(item.path);
            } catch (const std::system_error&) {
                throw KivError("cannot open input: " + item.name);
            }
            hash.reset();
            std::uint64_t remaining = item.size;
            while (remaining > 0 && !pipeline_.failed()) {
                const std::size_t room = options_.blockSize - buffer.size();
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, room));
                const std::size_t start = buffer.size();
                buffer.resize(start + n);
                if (in->read(buffer.data() + start, n) != n) {
                    throw KivError("failed to read input (file changed?): " + item.name);
                }
                hash.update(std::span(buffer).subspan(start, n));
                position += n;
                remaining -= n;
                if (buffer.size() == options_.blockSize) {
                    submitBlock(std::move(buffer));
                    buffer = {};
                    buffer.reserve(options_.blockSize);
                }
            }
            item.contentHash = hash.digest();
        }
        if (!pipeline_.failed() && !buffer.empty()) {
            submitBlock(std::move(buffer));
        }
    }

    void submitBlock(std::vector<std::uint8_t> raw) {
        if (!pipeline_.acquirePermit()) {
            return;
        }
        const std::uint64_t index = nextIndex_.fetch_add(1);
        pool_->submit(
            [this, index, block = std::move(raw)]() mutable { compressBlockTask(index, std::move(block)); });
    }

    void compressBlockTask(std::uint64_t index, std::vector<std::uint8_t> raw) noexcept {
        if (pipeline_.failed()) {
            return;
        }
        try {
            SealedBlock block;
            block.record.rawSize = static_cast<std::uint32_t>(raw.size());
            block.record.codec = format::kCodecStore;
            if (options_.codec != format::kCodecStore) {
                auto compressed = compressBlock(options_.codec, raw, options_.level);
                if (compressed.size() < raw.size()) {
                    block.data = std::move(compressed);
                    block.record.codec = options_.codec;
                }
            }
            if (block.record.codec == format::kCodecStore) {
                block.data = std::move(raw);
            }
            if (key_) {
                block.data = sealBlock(*key_, block.data, index);
            }
            block.record.storedSize = block.data.size();
            block.record.hash = xxh3(block.data);
            pipeline_.finished(index, std::move(block));
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    void orderedBlockWriter() noexcept {
        try {
            std::uint64_t done = 0;
            for (std::uint64_t next = 0;; ++next) {
                auto block = pipeline_.waitFor(next);
                if (!block) {
                    return;
                }
                out_.write(block->data.data(), block->data.size());
                records_.push_back(block->record);
                pipeline_.releasePermit();
                done += block->record.rawSize;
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
    ThreadPool* pool_ = nullptr;
    std::atomic<std::uint64_t> nextIndex_{0};
    std::vector<format::BlockRecord> records_;
};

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

    ArchiveOut out(output, options.volumeSize);
    try {
        const auto headerBytes = format::encodeHeader(header);
        out.write(headerBytes.data(), headerBytes.size());

        ArchiveWriter writer(options, key, items, result.inputBytes, out, progress);
        const std::vector<format::BlockRecord> records = writer.run();

        const std::vector<std::uint8_t> raw = format::encodeDirectory(records, entriesOf(items));
        std::vector<std::uint8_t> stored = compressBlock(format::kCodecZstd, raw, 9);
        if (options.encryptIndex) {
            stored = sealBlock(*key, stored, format::kDirectoryNonce);
        }

        format::Footer footer;
        footer.flags = header.flags;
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
        out.abort();
        throw;
    }
}

}  // namespace kiv
