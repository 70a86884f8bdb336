/*
 * Builds, recognises and lists the numbered file names of a split archive; a set is expanded only
 * from its .001 file, by probing the following numbers.
 */
#include "common/volume_names.h"

#include <string>

#include "common/link_status.h"

namespace kiv {

std::filesystem::path volumeFileName(const std::filesystem::path& base, int n) {
    std::string digits = std::to_string(n);
    // Pads 7 to 007 and leaves 1000 whole.
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    std::filesystem::path name = base;
    // Appends to the name's text, where /= would start a new path element.
    name += "." + digits;
    return name;
}

bool isNumericExtension(const std::filesystem::path& path) {
    const auto extension = path.filename().extension().native();
    // The extension includes its dot, so a size of 1 means no digits.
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

namespace {

bool isFirstVolume(const std::filesystem::path& archive) {
    return archive.filename().extension() == ".001";
}

}  // namespace

std::filesystem::path volumeSetName(const std::filesystem::path& archive) {
    // Drops only the last extension: x.7z.001 becomes x.7z.
    return isFirstVolume(archive) ? std::filesystem::path(archive).replace_extension() : archive;
}

std::vector<std::filesystem::path> volumeSet(const std::filesystem::path& archive) {
    if (!isFirstVolume(archive)) {
        return {archive};
    }
    const std::filesystem::path base = volumeSetName(archive);
    std::vector<std::filesystem::path> volumes{archive};
    for (int n = 2;; ++n) {
        std::filesystem::path next = volumeFileName(base, n);
        std::error_code error;
        // The first gap ends the set: with .001, .002 and .004 present, two volumes are returned.
        if (linkStatus(next, error) != std::filesystem::file_type::regular) {
            return volumes;
        }
        volumes.push_back(std::move(next));
    }
}

}  // namespace kiv
