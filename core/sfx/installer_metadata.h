// The two working values of an installer build: the metadata text and the list of assets that
// become resource records, in the order in which they are written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct InstallerResource {
    std::string name;  // UTF-8 file name, as the metadata refers to it
    std::filesystem::path source;
};

// Appends key=value and a line feed; an empty value appends nothing. A value with a line feed would
// read back as a different line, so it throws kiv::KivError "line feed in installer setting: " + key.
void appendMetadataLine(std::string& metadata, std::string_view key, std::string_view value);

// Appends the asset and returns its name (the file name in UTF-8). A path that is not a regular file
// throws kiv::KivError "asset file not found: " + path; a status that cannot be queried for another
// reason than absence throws the file-system error "status".
std::string addInstallerResource(std::vector<InstallerResource>& resources,
                                 const std::filesystem::path& path);

}  // namespace kiv
