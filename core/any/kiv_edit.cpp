/*
 * Expresses each edit as a change to a folder of plain files and leaves extracting and repacking
 * to stageAndRebuild. The lambdas run before that call returns, so they can capture the arguments
 * by reference. An exception thrown in a lambda ends the rebuild before a new archive is begun.
 */
#include "any/kiv_edit.h"

#include <system_error>

#include "any/copy_replacing.h"
#include "any/kiv_rebuild.h"
#include "common/errors.h"
#include "common/exclusive_files.h"
#include "common/output_file.h"
#include "common/paths.h"

namespace kiv::any {
namespace fs = std::filesystem;

void addFilesToKiv(const fs::path& archive, const std::string& password,
                   const std::vector<AddedInput>& inputs, const std::string& folder,
                   const ProgressFn& progress) {
    stageAndRebuild(
        archive, password,
        [&](const fs::path& staging) {
            // The folder is created even when inputs is empty. Input names are joined to the
            // staging folder and not to this one, so they must already carry the folder part.
            createDirectories(folder.empty() ? staging : staging / pathFromUtf8(folder));
            for (const AddedInput& input : inputs) {
                copyReplacing(input, staging / pathFromUtf8(input.name));
            }
        },
        progress);
}

void removeFromKiv(const fs::path& archive, const std::string& password,
                   const std::vector<std::string>& names, const ProgressFn& progress) {
    stageAndRebuild(
        archive, password,
        [&](const fs::path& staging) {
            for (const std::string& name : names) {
                std::error_code ignored;
                // A name that is already gone is no error: with "a" and "a/b" in the list, the
                // first call takes both and the second finds nothing.
                fs::remove_all(staging / pathFromUtf8(name), ignored);
            }
        },
        progress);
}

void renameInKiv(const fs::path& archive, const std::string& password, const std::string& oldName,
                 const std::string& newName, const ProgressFn& progress) {
    stageAndRebuild(
        archive, password,
        [&](const fs::path& staging) {
            const fs::path source = staging / pathFromUtf8(oldName);
            const fs::path target = staging / pathFromUtf8(newName);
            if (!somethingAt(source)) {
                throw KivError("entry not found: " + oldName);
            }
            // The same entry under another spelling (letter case on Windows) is a rename, not a clash.
            std::error_code error;
            // When equivalent fails it returns false, so a pair that cannot be compared counts as
            // a clash.
            if (somethingAt(target) && !fs::equivalent(source, target, error)) {
                throw KivError("entry already exists: " + newName);
            }
            // A rename does not make missing folders: moving "a.txt" to "docs/a.txt" needs "docs"
            // first. The old parent folder stays, even when this leaves it empty.
            createDirectories(target.parent_path());
            fs::rename(source, target, error);
            if (error) {
                throw fs::filesystem_error("rename", source, target, error);
            }
        },
        progress);
}

void makeDirInKiv(const fs::path& archive, const std::string& password, const std::string& name,
                  const ProgressFn& progress) {
    stageAndRebuild(
        archive, password, [&](const fs::path& staging) { createDirectories(staging / pathFromUtf8(name)); },
        progress);
}

}  // namespace kiv::any
