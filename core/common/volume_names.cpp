#include "common/volume_names.h"

#include <string>

namespace kiv {

std::filesystem::path volumeFileName(const std::filesystem::path& base, int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    std::filesystem::path name = base;
    name += "." + digits;
    return name;
}

bool isNumericExtension(const std::filesystem::path& path) {
    const auto extension = path.filename().extension().native();
    if (extension.size() < 2) {
        return false;
    }
    for (std::size_t i = 1; i < extension.size(); ++i) {
        if (extension[i] < '0' || extension[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace kiv
