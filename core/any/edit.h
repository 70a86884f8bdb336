// Changing an archive in place: adding files and folders, removing entries, renaming one, making an
// empty folder. .kiv archives are extracted into a staging folder, changed there and written anew;
// zip and 7z archives are changed by the 7-Zip engine. Either way the archive is replaced in one
// step by a complete new file, so that after any failure or cancel it is exactly as it was.
//
// Every name given (entries, the target folder, the names the added inputs will have) must pass
// checkEntryName; otherwise kiv::KivError "bad entry path: " + name before anything is touched.
// The password (UTF-8; empty = none) opens the archive and encrypts what is written. Synchronous,
// on the caller's thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/progress.h"

namespace kiv::any {

// The files and folders below folder ('/'-separated; empty = the root), each under its own name,
// walked as for a new archive (kiv::walkInput) before the archive is opened. A file whose name is
// taken replaces that entry; a folder cannot be replaced by a file. Zip and 7z archives get the
// files only, not the folders.
void addFiles(const std::filesystem::path& archive, const std::string& password,
              const std::vector<std::filesystem::path>& files, const std::string& folder,
              const ProgressFn& progress);

// Each named entry and everything below it. Names that select nothing change nothing.
void removeEntries(const std::filesystem::path& archive, const std::string& password,
                   const std::vector<std::string>& names, const ProgressFn& progress);

// The entry oldName, and everything below it, takes the name newName. kiv::KivError
// "entry not found: " + oldName, or "entry already exists: " + newName when that name is taken.
void renameEntry(const std::filesystem::path& archive, const std::string& password,
                 const std::string& oldName, const std::string& newName, const ProgressFn& progress);

// An empty folder entry name.
void makeDir(const std::filesystem::path& archive, const std::string& password, const std::string& name,
             const ProgressFn& progress);

}  // namespace kiv::any
