/*
 * Opens an archive, adds up the content its entries declare, and extracts only when that sum is
 * within the limit. The whole run is one guarded body, so a KivError at any step ends the input.
 */
#include "tests/fuzz/kiv_exercise.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kiv/reader.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace kiv::fuzz {
namespace {

// What extraction would write: entries may share blocks, so the block total is no bound.
std::uint64_t declaredContent(const Reader& reader) {
    std::uint64_t total = 0;
    for (const auto& entry : reader.entries()) {
        // Capping each size keeps the sum from wrapping: an entry declaring 2^64-1 bytes adds
        // 67108865, one over the limit, and ends the loop.
        total += std::min(entry.size, kMaxExtractBytes + 1);
        if (total > kMaxExtractBytes) {
            break;
        }
    }
    return total;
}

}  // namespace

void exerciseKivArchive(const std::filesystem::path& archive) {
    runGuarded([&] {
        ReadOptions options;
        options.password = "fuzz";
        options.threads = 2;
        const Reader reader(archive, options);
        if (declaredContent(reader) > kMaxExtractBytes) {
            return;
        }
        std::vector<std::string> names;
        for (const auto& entry : reader.entries()) {
            names.push_back(entry.name);
        }
        extractAllThenFirst(reader, names);
    });
}

}  // namespace kiv::fuzz
