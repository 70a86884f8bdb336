// A file or folder given to addFiles, with the entry name it takes in the archive.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::any {

struct AddedInput {
    std::filesystem::path source;  // absolute, normalised
    std::string name;              // the target folder's name, '/', the input's own name
};

}  // namespace kiv::any
