// Creating an archive of the kind the output's extension names: .kiv, .zip or .7z. Synchronous, on
// the caller's thread (a .kiv write runs its own worker pool inside).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/progress.h"

namespace kiv::any {

struct CreateOptions {
    std::string password;               // UTF-8; empty = no encryption
    std::int32_t level = -1;            // negative = the format's default
    bool hideNames = false;             // .kiv: encrypted directory; 7z: encrypted headers; refused for zip
    std::uint64_t volumeSize = 0;       // bytes per volume; 0 = one file
    std::uint8_t codec = 1;             // .kiv only: 0 store, 1 zstd, 2 xz
    std::uint32_t blockSize = 4194304;  // .kiv only
    std::uint32_t threads = 0;          // .kiv only; 0 = all cores
};

struct CreateResult {
    std::uint64_t files = 0;
    std::uint64_t inputBytes = 0;
    std::uint64_t archiveBytes = 0;
};

// Inputs are files and folders; a folder is stored with its own name and everything inside it.
CreateResult create(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                    const CreateOptions& options, const ProgressFn& progress);

}  // namespace kiv::any
