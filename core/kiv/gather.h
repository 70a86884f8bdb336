// Turns the inputs of a write (files and folders) into the entries of the archive, in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv {

struct InputItem {
    // The file to read (empty for directories), in the system's form: a plain string takes a
    // fraction of the memory of a path with its list of elements, and trees hold many items.
    std::filesystem::path::string_type path;
    std::string name;  // entry name, UTF-8 with '/' separators
    std::uint64_t size = 0;
    std::int64_t mtimeMs = 0;
    std::uint32_t attributes = 0;
    bool isDir = false;
    std::uint64_t contentHash = 0;
    std::uint64_t block = 0;
    std::uint32_t offset = 0;
};

// Walks the inputs (walkInput, each under its own name). Names are lexical paths relative to each
// input's parent, never resolved through links. The archive being written (`output`, and its
// numbered volumes when `split`) is left out. kiv::KivError "nothing to archive" for no items.
std::vector<InputItem> gatherInputs(const std::vector<std::filesystem::path>& inputs,
                                    const std::filesystem::path& output = {}, bool split = false);

}  // namespace kiv
