// The one interface behind which the uniform reader finds each kind of archive: the .kiv reader,
// the ALZ reader, libarchive for RAR and the 7-Zip engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/entry.h"
#include "common/progress.h"

namespace kiv {
struct ArchiveInfo;
}

namespace kiv::any {

class Backend {
  public:
    virtual ~Backend() = default;

    virtual const std::vector<Entry>& entries() const = 0;
    virtual bool encrypted() const = 0;
    virtual std::uint64_t totalSize() const = 0;
    // The .kiv reader's facts of its archive; only the .kiv back end has them.
    virtual const kiv::ArchiveInfo* kivInfo() const { return nullptr; }

    virtual void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) = 0;
    virtual void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                                const ProgressFn& progress) = 0;
};

// A back end that hands every call to a reader of the system's own offering the same calls
// (rows, encrypted, totalSize, extractAll, extractEntries); the reader is made from `args`.
template <typename OwnReader>
class ForwardingBackend final : public Backend {
  public:
    template <typename... Args>
    explicit ForwardingBackend(Args&&... args) : reader_(std::forward<Args>(args)...) {}

    const std::vector<Entry>& entries() const override { return reader_.rows(); }
    bool encrypted() const override { return reader_.encrypted(); }
    std::uint64_t totalSize() const override { return reader_.totalSize(); }

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) override {
        reader_.extractAll(dest, progress);
    }
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress) override {
        reader_.extractEntries(names, dest, progress);
    }

  private:
    OwnReader reader_;
};

// Each opens and lists the archive, throwing on any failure. threads is the .kiv reader's worker
// count (0 = all cores); the ALZ reader, libarchive and the engine work on the caller's thread alone.
std::unique_ptr<Backend> openKivBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t threads);
std::unique_ptr<Backend> openAlzBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t threads);
std::unique_ptr<Backend> openRarBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t threads);
std::unique_ptr<Backend> openEngineBackend(const std::filesystem::path& archive, std::string password,
                                           std::uint32_t threads);

}  // namespace kiv::any
