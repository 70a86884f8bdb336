// Turns the files and folders given to a write or an edit into the items the archive stores,
// each with its entry name, in one order and by one set of rules for every format: each folder
// before what it holds, in the order the system lists them; links to folders stored as folders
// but never entered (a loop would never end); links to nothing and special files left out.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/file_facts.h"

namespace kiv {

// One file or folder met by the walk.
struct WalkedItem {
    const std::filesystem::path& path;  // the input itself (absolute, normalised) or a path below it
    std::string name;                   // its entry name, passed by checkEntryName
    FileFacts facts;                    // a regular file or a directory

    bool isDir() const { return facts.type == std::filesystem::file_type::directory; }
};

// Called once per item, in order; it may take the name away.
using WalkVisitor = std::function<void(WalkedItem&)>;

// The folder or file that a path names, absolute and without "." or ".." elements or a trailing
// separator, so that "dir/", "." and ".." give the name of the folder they mean.
std::filesystem::path normalisedInput(const std::filesystem::path& input);

// An input, looked at before anything is written: kiv::KivError "input not found: ",
// "cannot archive a root folder: " or "unsupported input type: " followed by the input as given.
struct LookedAtInput {
    std::filesystem::path path;  // normalisedInput of the input
    FileFacts facts;             // a regular file or a directory
};
LookedAtInput lookAtInput(const std::filesystem::path& input);

// The entry name an input takes below folder ('/'-separated; empty = the archive's root).
std::string inputEntryName(const LookedAtInput& input, const std::string& folder);

// The input under name (inputEntryName when empty) and, for a folder, everything below it. Every
// name passes checkEntryName before it is visited.
void walkInput(const LookedAtInput& input, const std::string& name, const WalkVisitor& visit);

}  // namespace kiv
