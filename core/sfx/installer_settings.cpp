#include "sfx/installer_settings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "kiv/reader.h"
#include "sfx/installer_paths.h"

namespace kiv {
namespace {

struct Target {
    std::string_view role;  // "run" or "shortcut"
    const std::string& value;
};

char foldedAscii(char c) {
    if (c == '\\') {
        return '/';
    }
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view entry, std::string_view target) {
    return entry.size() == target.size() &&
           std::equal(entry.begin(), entry.end(), target.begin(),
                      [](char a, char b) { return foldedAscii(a) == foldedAscii(b); });
}

bool archiveHoldsFile(const std::vector<Entry>& entries, std::string_view target) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return !entry.isDir && sameName(entry.name, target); });
}

}  // namespace

void checkInstallerSettings(const SfxBuildOptions& options) {
    if (!options.dir.empty() && !isUsableDefaultInstallFolder(options.dir)) {
        throw KivError("default install folder must be absolute or start with an environment variable: " +
                       options.dir);
    }
    const Target targets[] = {{"run", options.run}, {"shortcut", options.shortcut}};
    for (const Target& target : targets) {
        if (!target.value.empty() && !isPathInsideFolder(target.value)) {
            throw KivError(std::string(target.role) +
                           " target must be a relative path inside the install folder: " + target.value);
        }
    }
    if (options.archive.empty() || (options.run.empty() && options.shortcut.empty())) {
        return;
    }
    const Reader reader(options.archive, ReadOptions{});
    for (const Target& target : targets) {
        if (!target.value.empty() && !archiveHoldsFile(reader.entries(), target.value)) {
            throw KivError(std::string(target.role) +
                           " target is not a file of the archive: " + target.value);
        }
    }
}

}  // namespace kiv
