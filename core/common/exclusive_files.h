// Files and folders that no one else can have made first, and the one-step replacement of a file:
// what writing beside an archive and staging below the temporary folder need from the system.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kiv {

// Whether anything (even a dangling link) stands at path; failures other than "missing" raise the
// file-system error "exists".
bool somethingAt(const std::filesystem::path& path);

// Creates an empty file where nothing exists; false when something (even a dangling link) is
// already there. Other failures raise the file-system error "create".
bool createNewFile(const std::filesystem::path& path);

// Creates a folder that only the current user can enter (mode 0700 outside Windows, where the
// temporary folder is the user's own); false when something is already there. Other failures
// raise the file-system error "create_directory".
bool createPrivateFolder(const std::filesystem::path& path);

// Puts from in place of to in one step: to names either the old file or the new one, never
// neither. Raises the file-system error "rename" naming both.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

std::uint64_t currentProcessId();

}  // namespace kiv
