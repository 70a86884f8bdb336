// Whole-archive extraction: the calling thread reads stored blocks in order, pool workers verify,
// open and decode them, one writer thread streams the bytes into the files in data order.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>

#include "common/errors.h"
#include "common/paths.h"
#include "kiv/file_times.h"
#include "kiv/hash.h"
#include "kiv/output_file.h"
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

fs::path safeTarget(const fs::path& destination, const Entry& entry) {
    const fs::path path = pathFromUtf8(entry.name);
    if (!isSafeRelativePath(path)) {
        throw Corrupted("unsafe entry path: " + entry.name);
    }
    return destination / path;
}

class WholeExtraction {
  public:
    WholeExtraction(Reader::Impl& archive, const fs::path& destination, std::vector<DataFile> files,
                    const ProgressFn& progress)
        : archive_(archive),
          destination_(destination),
          files_(std::move(files)),
          progress_(progress),
          pipeline_(workerCount(archive.threads)) {}

    void run() {
        ThreadPool pool(pipeline_.workers());
        std::thread writer([this] { orderedFileWriter(); });
        try {
            const std::uint64_t count = archive_.directory.blocks.size();
            for (std::uint64_t i = 0; i < count; ++i) {
                if (!pipeline_.acquirePermit()) {
                    break;
                }
                auto stored = archive_.readStoredBlock(i);
                pool.submit(
                    [this, i, block = std::move(stored)]() mutable { decodeBlockTask(i, std::move(block)); });
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
        writer.join();
        pipeline_.rethrowFirstError();
    }

  private:
    void decodeBlockTask(std::uint64_t i, std::vector<std::uint8_t> stored) noexcept {
        if (pipeline_.failed()) {
            return;
        }
        try {
            std::vector<std::uint8_t> raw;
            archive_.decodeBlock(i, std::move(stored), raw);
            pipeline_.finished(i, std::move(raw));
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    void orderedFileWriter() noexcept {
        try {
            const std::uint64_t count = archive_.directory.blocks.size();
            std::size_t current = 0;
            std::optional<OutputFile> out;
            std::uint64_t left = 0;
            std::uint64_t done = 0;
            Xxh3Stream hash;
            for (std::uint64_t next = 0;; ++next) {
                if (next == count) {
                    if (current != files_.size() || out) {
                        throw Corrupted("archive data ended unexpectedly");
                    }
                    return;
                }
                auto block = pipeline_.waitFor(next, count);
                if (!block) {
                    return;
                }
                std::span<const std::uint8_t> rest(*block);
                while (!rest.empty()) {
                    if (!out) {
                        if (current == files_.size()) {
                            throw Corrupted("unexpected trailing block data");
                        }
                        const Entry& entry = *files_[current].entry;
                        out.emplace(destination_ / pathFromUtf8(entry.name), entry.name);
                        hash.reset();
                        left = entry.size;
                    }
                    const auto piece =
                        rest.first(static_cast<std::size_t>(std::min<std::uint64_t>(left, rest.size())));
                    out->write(piece);
                    hash.update(piece);
                    left -= piece.size();
                    rest = rest.subspan(piece.size());
                    if (left == 0) {
                        out->close();
                        out.reset();
                        const Entry& entry = *files_[current].entry;
                        if (hash.digest() != entry.contentHash) {
                            throw Corrupted("content checksum mismatch: " + entry.name);
                        }
                        setFileTimeMs(destination_ / pathFromUtf8(entry.name), entry.mtimeMs);
                        ++current;
                    }
                }
                pipeline_.releasePermit();
                done += block->size();
                if (progress_) {
                    progress_(done, archive_.info.rawBytes);
                }
            }
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

    Reader::Impl& archive_;
    const fs::path& destination_;
    std::vector<DataFile> files_;
    const ProgressFn& progress_;
    Pipeline<std::vector<std::uint8_t>> pipeline_;
};

}  // namespace

void Reader::extractAll(const fs::path& destination, const ProgressFn& progress) const {
    Impl& self = *impl_;
    self.deriveKeyOnce();
    createDirectories(destination);

    std::vector<DataFile> files;
    std::vector<std::pair<fs::path, std::int64_t>> folderTimes;
    for (const Entry& entry : self.directory.entries) {
        const fs::path target = safeTarget(destination, entry);
        if (entry.isDir) {
            createDirectories(target);
            setFileTimeMs(target, entry.mtimeMs);
            folderTimes.emplace_back(target, entry.mtimeMs);
        } else if (entry.size == 0) {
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
        WholeExtraction(self, destination, std::move(files), progress).run();
    }
    // Writing into a folder changes its time: restore the recorded times once the contents exist.
    for (const auto& [target, mtimeMs] : folderTimes) {
        setFileTimeMs(target, mtimeMs);
    }
}

}  // namespace kiv
