// A file or folder that addFiles brings (an input, or anything below one), with the entry name it
// takes in the archive.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::any {

struct AddedInput {
    std::filesystem::path source;  // absolute
    std::string name;              // the target folder's name, '/', the input's own name, ...
    bool isDir = false;
};

}  // namespace kiv::any
