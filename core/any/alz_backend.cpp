// ALZ archives through the system's own reader; its selection rule is the .kiv one.
#include "alz/alz_reader.h"
#include "any/backend.h"

namespace kiv::any {

std::unique_ptr<Backend> openAlzBackend(const std::filesystem::path& archive, std::string password,
                                        std::uint32_t /*threads*/) {
    return std::make_unique<ForwardingBackend<AlzReader>>(archive, std::move(password));
}

}  // namespace kiv::any
