// The .kiv reader on hostile bytes: open, list, extract everything, then extract by name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kiv/reader.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

// What extraction would write: entries may share blocks, so the block total is no bound.
std::uint64_t declaredContent(const kiv::Reader& reader) {
    std::uint64_t total = 0;
    for (const auto& entry : reader.entries()) {
        total += std::min(entry.size, kiv::fuzz::kMaxExtractBytes + 1);
        if (total > kiv::fuzz::kMaxExtractBytes) {
            break;
        }
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = kiv::fuzz::Scratch::instance();
    const auto archive = scratch.write(data, size, "input.kiv");
    kiv::fuzz::runGuarded([&] {
        kiv::ReadOptions options;
        options.password = "fuzz";
        options.threads = 2;
        const kiv::Reader reader(archive, options);
        if (declaredContent(reader) > kiv::fuzz::kMaxExtractBytes) {
            return;
        }
        std::vector<std::string> names;
        for (const auto& entry : reader.entries()) {
            names.push_back(entry.name);
        }
        kiv::fuzz::extractAllThenFirst(reader, names);
    });
    return 0;
}
