// Editing zip and 7z archives through the 7-Zip engine's editor, one set of functions per update
// format. Names have been checked by the caller.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "any/added_input.h"
#include "common/progress.h"
#include "engine/library.h"

namespace kiv::any {

template <engine::Format format>
struct EngineEditing {
    // The inputs' names already hold the target folder; folders bring the files below them.
    static void addFiles(const std::filesystem::path& archive, const std::string& password,
                         const std::vector<AddedInput>& inputs, const std::string& folder,
                         const ProgressFn& progress);
    // Names that select nothing return before the archive is opened for writing.
    static void removeEntries(const std::filesystem::path& archive, const std::string& password,
                              const std::vector<std::string>& names, const ProgressFn& progress);
    static void renameEntry(const std::filesystem::path& archive, const std::string& password,
                            const std::string& oldName, const std::string& newName,
                            const ProgressFn& progress);
    // One empty folder item of the whole name, however many levels it has.
    static void makeDir(const std::filesystem::path& archive, const std::string& password,
                        const std::string& name, const ProgressFn& progress);
};

extern template struct EngineEditing<engine::Format::Zip>;
extern template struct EngineEditing<engine::Format::SevenZip>;

// Whether any of the names selects an item (of that name or below it) of an archive of any kind the
// engine reads.
bool engineSelectsAny(const std::filesystem::path& archive, const std::string& password,
                      const std::vector<std::string>& names);

}  // namespace kiv::any
