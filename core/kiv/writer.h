// Writing a .kiv archive. Synchronous: runs on the caller's thread plus a pool of workers and one
// writer thread that all end before the call returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/progress.h"

namespace kiv {

struct WriteOptions {
    std::uint8_t codec = 1;  // 0 store, 1 zstd, 2 xz
    std::int32_t level = 3;
    std::uint32_t blockSize = 4u << 20;
    std::string password;          // UTF-8; empty = no encryption
    bool encryptIndex = false;     // also seal the directory, hiding the names
    std::uint64_t volumeSize = 0;  // 0 = one file; else bytes per volume, at least 65536
    std::uint32_t threads = 0;     // 0 = all hardware threads
};

struct WriteResult {
    std::uint64_t files = 0;
    std::uint64_t inputBytes = 0;
    std::uint64_t archiveBytes = 0;
    std::uint64_t blocks = 0;
};

// Packs the inputs (files and folders) into output. Progress comes from the writer thread, once per
// block, with total = the input bytes. On any failure after the output is opened every file this
// call created is deleted before the exception reaches the caller.
WriteResult create(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                   const WriteOptions& options, const ProgressFn& progress);

}  // namespace kiv
