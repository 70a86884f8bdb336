/*
 * Runs an edit in a fixed order: extract, change, list, write, replace. The options taken from the
 * old archive outlive its reader, and the staging folder is a local object, so it is removed on
 * return and on an exception alike.
 */
#include "any/kiv_rebuild.h"

#include <system_error>
#include <vector>

#include "any/staging_folder.h"
#include "common/errors.h"
#include "common/exclusive_files.h"
#include "common/replacement_file.h"
#include "kiv/reader.h"
#include "kiv/writer.h"

namespace kiv::any {
namespace fs = std::filesystem;

namespace {

// The rebuild's level whatever the old one was: an xz archive is written anew at preset 3.
constexpr std::int32_t kRebuildLevel = 3;

// Lists the direct children of folder. Errors are thrown, because a shortened list would silently
// drop entries from the rebuilt archive.
std::vector<fs::path> topLevel(const fs::path& folder) {
    std::vector<fs::path> paths;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        throw fs::filesystem_error("directory_iterator::directory_iterator", folder, error);
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            throw fs::filesystem_error("directory_iterator::operator++", folder, error);
        }
        paths.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops before its
    // own check and the error is seen only here.
    if (error) {
        throw fs::filesystem_error("directory_iterator::operator++", folder, error);
    }
    return paths;
}

}  // namespace

void stageAndRebuild(const fs::path& archive, const std::string& password, const EditStep& step,
                     const ProgressFn& progress) {
    // In process 4711, "docs.kiv" gives "kivrel-edit-4711-docs". The stem is appended as a path,
    // so it needs no conversion to a narrow string.
    fs::path name = "kivrel-edit-" + std::to_string(currentProcessId()) + "-";
    name += archive.stem();
    const StagingFolder staging(name);

    WriteOptions options;
    {
        // The inner block destroys the reader before the archive it reads is replaced.
        const Reader reader(archive, ReadOptions{password, 0, 0, 0});
        const ArchiveInfo& info = reader.info();
        if (info.volumeCount > 1) {
            throw KivError("split .kiv archives cannot be modified");
        }
        options.codec = info.codec;
        options.blockSize = info.blockSize;
        options.encryptIndex = info.encryptIndex;
        reader.extractAll(staging.path(), progress);
    }
    step(staging.path());
    const std::vector<fs::path> inputs = topLevel(staging.path());
    if (inputs.empty()) {
        throw KivError("cannot remove every entry (delete the archive instead)");
    }
    options.level = kRebuildLevel;
    options.password = password;
    options.volumeSize = 0;
    options.threads = 0;
    ReplacementFile replacement(archive);
    // The new archive goes to the replacement's own path; an error or cancel in here skips
    // commit().
    kiv::create(replacement.path(), inputs, options, progress);
    replacement.commit();
}

}  // namespace kiv::any
