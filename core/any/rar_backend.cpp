// RAR archives through libarchive, which reads RAR 4 and RAR 5 but cannot decrypt. An archive whose
// headers are encrypted is listed by the engine instead, which can with the right password; with a
// wrong one it lists nothing at all, which is no archive's content. Neither can extract such an
// archive's entries.
#include "any/backend.h"
#include "common/errors.h"
#include "rar/rar_facts.h"
#include "rar/rar_reader.h"

namespace kiv::any {
namespace {

class EncryptedHeadersBackend final : public Backend {
  public:
    explicit EncryptedHeadersBackend(std::unique_ptr<Backend> listing) : listing_(std::move(listing)) {
        if (listing_->entries().empty()) {
            throw BadPassword();
        }
    }

    const std::vector<Entry>& entries() const override { return listing_->entries(); }
    bool encrypted() const override { return true; }
    std::uint64_t totalSize() const override { return listing_->totalSize(); }

    void extractAll(const std::filesystem::path& /*dest*/, const ProgressFn& /*progress*/) override {
        refuseEncryptedRar();
    }
    void extractEntries(const std::vector<std::string>& /*names*/, const std::filesystem::path& /*dest*/,
                        const ProgressFn& /*progress*/) override {
        refuseEncryptedRar();
    }

  private:
    std::unique_ptr<Backend> listing_;
};

}  // namespace

std::unique_ptr<Backend> openRarBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t threads) {
    if (readRarFacts(archive).headersEncrypted) {
        return std::make_unique<EncryptedHeadersBackend>(
            openEngineBackend(archive, std::move(password), threads));
    }
    return std::make_unique<ForwardingBackend<RarReader>>(archive);
}

}  // namespace kiv::any
