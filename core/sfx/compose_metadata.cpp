/*
 * Turns the build options into key=value lines and, in the same pass, registers each asset file
 * that a line names. The caller later writes the resources as records, so the names in the text
 * and the entries in the list must come from the same addInstallerResource call.
 */
#include "sfx/compose_metadata.h"

#include "common/errors.h"
#include "common/paths.h"
#include "sfx/metadata_keys.h"

namespace kiv {

std::string composeInstallerMetadata(const std::filesystem::path& output, const SfxBuildOptions& options,
                                     const WebDownload* web, std::vector<InstallerResource>& resources) {
    std::string text;
    // path::stem keeps ".", "..", names without a dot and names whose only dot leads as they are.
    const std::string name = !options.name.empty()
                                 ? options.name
                                 : toUtf8Generic((web ? output : options.archive).filename().stem());
    appendMetadataLine(text, sfx_key::kName, name);
    // Unset options need no test here, because appendMetadataLine drops empty values.
    appendMetadataLine(text, sfx_key::kVersion, options.version);
    appendMetadataLine(text, sfx_key::kDir, options.dir);
    appendMetadataLine(text, sfx_key::kRun, options.run);
    appendMetadataLine(text, sfx_key::kShortcut, options.shortcut);
    appendMetadataLine(text, sfx_key::kSetup, options.setup);
    appendMetadataLine(text, sfx_key::kSetupLabel, options.setupLabel);
    // Written in both cases, since "0" is not an empty value.
    appendMetadataLine(text, sfx_key::kChooseDir, options.chooseDir ? "1" : "0");
    if (web) {
        appendMetadataLine(text, sfx_key::kUrl, options.url);
        // Digest and size come from the WebDownload rather than from the options, while the
        // address is taken from the options.
        appendMetadataLine(text, sfx_key::kSha256, web->sha256);
        // Zero stands for an unknown size, so the key is left out.
        if (web->size != 0) {
            appendMetadataLine(text, sfx_key::kSize, std::to_string(web->size));
        }
    }
    if (!options.backgrounds.empty()) {
        std::string list;
        for (const auto& path : options.backgrounds) {
            const std::string piece = addInstallerResource(resources, path);
            // The names are joined as "a.png;b.png", and the reader splits at each ';'.
            if (piece.find(';') != std::string::npos) {
                throw KivError("background image name holds ';': " + piece);
            }
            if (!list.empty()) {
                list += ';';
            }
            list += piece;
        }
        appendMetadataLine(text, sfx_key::kBg, list);
        // Written only along with a background list; zero or less leaves the key out.
        if (options.bgInterval >= 1) {
            appendMetadataLine(text, sfx_key::kBgInterval, std::to_string(options.bgInterval));
        }
    }
    if (!options.bgVideo.empty()) {
        appendMetadataLine(text, sfx_key::kBgVideo, addInstallerResource(resources, options.bgVideo));
    }
    if (!options.license.empty()) {
        appendMetadataLine(text, sfx_key::kLicense, addInstallerResource(resources, options.license));
    }
    return text;
}

}  // namespace kiv
