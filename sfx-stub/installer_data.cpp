/*
 * Builds the installer's record from a file: the payload supplies the archive's range, the
 * resource table and a metadata map, and the map becomes the configuration. readInstallerData
 * fills the process-wide record through readInstallerFile, and other code sees it through a const
 * reference. No lock guards the record, so filling it must be over before another thread reads it.
 */
#include "installer_data.h"

#include "common/program_file.h"
#include "installer_text.h"
#include "sfx/metadata_keys.h"
#include "sfx/metadata_text.h"
#include "sfx/sfx_payload.h"

namespace kiv::stub {
namespace {

namespace key = kiv::sfx_key;

// The one process-wide record; only readInstallerData writes it.
InstallerData& processRecord() {
    static InstallerData data;
    return data;
}

// Null means the key is absent, which is not the same as a key with an empty value. The pointer
// leads into the map and lasts only as long as its entry.
const std::string* valueOf(const std::map<std::string, std::string>& metadata, std::string_view name) {
    const auto found = metadata.find(std::string(name));
    return found == metadata.end() ? nullptr : &found->second;
}

}  // namespace

const InstallerData& installerData() {
    return processRecord();
}

InstallerConfig configFromMetadata(const std::map<std::string, std::string>& metadata) {
    InstallerConfig config;
    // A key that is present but empty still overwrites the field, so an empty name replaces the
    // default one.
    const auto text = [&](std::string_view name, std::wstring& field) {
        if (const auto* value = valueOf(metadata, name)) {
            field = toWide(*value);
        }
    };
    text(key::kName, config.name);
    text(key::kVersion, config.version);
    text(key::kDir, config.dir);
    text(key::kShortcut, config.shortcut);
    text(key::kRun, config.run);
    text(key::kSetup, config.setup);
    text(key::kSetupLabel, config.setupLabel);
    text(key::kUrl, config.url);
    if (const auto* value = valueOf(metadata, key::kChooseDir)) {
        config.chooseDir = sfxFlagValue(*value);
    }
    // Values pass through the wide form as every other value does, so an invalid byte reads alike
    // everywhere (U+FFFD) before it goes back to UTF-8.
    if (const auto* value = valueOf(metadata, key::kSha256)) {
        config.sha256 = lowerSfxDigest(toUtf8(toWide(*value)));
    }
    if (const auto* value = valueOf(metadata, key::kSize)) {
        config.size = parseSfxSize(*value);
    }
    if (const auto* value = valueOf(metadata, key::kBg)) {
        for (const auto& piece : splitSfxResourceList(*value)) {
            config.bg.push_back(toUtf8(toWide(piece)));
        }
    }
    if (const auto* value = valueOf(metadata, key::kBgVideo)) {
        config.bgVideo = toUtf8(toWide(*value));
    }
    if (const auto* value = valueOf(metadata, key::kLicense)) {
        config.license = toUtf8(toWide(*value));
    }
    if (const auto* value = valueOf(metadata, key::kBgInterval)) {
        // An interval the parser rejects leaves the default of 6 seconds.
        if (const auto interval = parseSfxBgInterval(*value)) {
            config.bgInterval = *interval;
        }
    }
    // Has to follow the reading of the name: "Demo" gives "%LOCALAPPDATA%\Demo". The variable
    // stays unexpanded here.
    if (config.dir.empty()) {
        config.dir = L"%LOCALAPPDATA%\\" + config.name;
    }
    return config;
}

bool readInstallerFile(const std::filesystem::path& exePath, InstallerData& data) {
    // Clears a reused record, so that an early return leaves the defaults and exePath, not values
    // from an earlier file.
    data = InstallerData{};
    data.exePath = exePath;
    if (exePath.empty()) {
        return false;
    }
    auto payload = readSfxPayload(exePath);
    if (!payload) {
        return false;
    }
    data.archiveOffset = payload->archiveOffset;
    data.archiveLength = payload->archiveLength;
    data.resources = std::move(payload->resources);
    data.config = configFromMetadata(payload->metadata);
    // A web installer has length 0 and passes on its address alone. When both are present the
    // embedded archive wins, since isWebInstaller looks at the length.
    return data.archiveLength != 0 || !data.config.url.empty();
}

bool readInstallerData() {
    return readInstallerFile(programFile(), processRecord());
}

std::vector<std::uint8_t> readResource(const InstallerData& data, std::string_view name) {
    return readSfxResource(data.exePath, data.resources, name);
}

std::vector<std::uint8_t> readResource(std::string_view name) {
    return readResource(installerData(), name);
}

}  // namespace kiv::stub
