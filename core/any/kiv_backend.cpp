// .kiv archives through kiv::Reader; a name selects its entry and, for a directory entry, what
// lies below it.
#include "any/backend.h"
#include "kiv/reader.h"

namespace kiv::any {
namespace {

// Adapts one kiv::Reader to the Backend interface. The archive is opened when reader_ is
// initialised, so a failure there leaves no backend behind.
class KivBackend final : public Backend {
  public:
    KivBackend(const std::filesystem::path& archive, std::string password, std::uint32_t threads)
        : reader_(archive, ReadOptions{std::move(password), threads, 0, 0}) {
        // The rows are converted once, in the reader's order, so entries() can hand out a
        // reference that lasts as long as the backend.
        for (const kiv::Entry& entry : reader_.entries()) {
            entries_.push_back(Entry{entry.name, entry.size, entry.mtimeMs, entry.isDir});
        }
    }

    const std::vector<Entry>& entries() const override { return entries_; }
    bool encrypted() const override { return reader_.info().encrypted; }
    std::uint64_t totalSize() const override { return reader_.info().rawBytes; }
    // Never null here, as it is the address of what info() refers to; use it only while this
    // backend lives.
    const ArchiveInfo* kivInfo() const override { return &reader_.info(); }

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) override {
        reader_.extractAll(dest, progress);
    }
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress) override {
        reader_.extractEntries(names, dest, progress);
    }

  private:
    Reader reader_;
    std::vector<Entry> entries_;
};

}  // namespace

std::unique_ptr<Backend> openKivBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t threads) {
    // The password is a by-value parameter and is moved on, so it must not be read here
    // afterwards.
    return std::make_unique<KivBackend>(archive, std::move(password), threads);
}

}  // namespace kiv::any
