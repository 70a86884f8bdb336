// ALZ archives through the system's own reader; its selection rule is the .kiv one.
#include "alz/alz_reader.h"
#include "any/backend.h"

namespace kiv::any {
namespace {

// Adapts AlzReader to the common interface by passing each call on. The reader is a member built
// in the constructor, so a failed open throws before a backend exists, and the entries reference
// is valid only as long as this object.
class AlzBackend final : public Backend {
  public:
    AlzBackend(const std::filesystem::path& archive, std::string password)
        : reader_(archive, std::move(password)) {}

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
    AlzReader reader_;
};

}  // namespace

std::unique_ptr<Backend> openAlzBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t /*threads*/) {
    // The thread count is accepted only to match the other openers. The password is moved on, as
    // it is not needed here again.
    return std::make_unique<AlzBackend>(archive, std::move(password));
}

}  // namespace kiv::any
