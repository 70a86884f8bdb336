/*
 * Builds the two halves of the installer description: text lines, and the asset list whose names
 * those lines refer to.
 */
#include "sfx/installer_metadata.h"

#include "common/errors.h"
#include "common/paths.h"
#include "sfx/regular_file.h"

namespace kiv {

void appendMetadataLine(std::string& metadata, std::string_view key, std::string_view value) {
    if (value.empty()) {
        return;
    }
    // An '=' in the value needs no such check, because the reader splits at the first one:
    // "url=a?b=c" gives back "a?b=c".
    if (value.find('\n') != std::string_view::npos) {
        throw KivError("line feed in installer setting: " + std::string(key));
    }
    metadata.append(key).append("=").append(value).append("\n");
}

std::string addInstallerResource(std::vector<InstallerResource>& resources,
                                 const std::filesystem::path& path) {
    if (!isRegularFile(path)) {
        throw KivError("asset file not found: " + toUtf8Generic(path));
    }
    // The folder is dropped from the name but kept in source: "art/bg.png" is recorded as "bg.png"
    // and still read from "art".
    std::string name = toUtf8Generic(path.filename());
    resources.push_back(InstallerResource{name, path});
    return name;
}

}  // namespace kiv
