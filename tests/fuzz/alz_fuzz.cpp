// The ALZ reader on hostile bytes: open, list, extract everything, then extract by name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "alz/alz_reader.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = kiv::fuzz::Scratch::instance();
    const auto archive = scratch.write(data, size, "input.alz");
    // Opening the archive sits inside the guard too, so a KivError thrown by the constructor ends
    // the input as quietly as a failed extraction. The early return leaves only this lambda,
    // before any name is collected or anything is extracted.
    kiv::fuzz::runGuarded([&] {
        const kiv::AlzReader reader(archive, "fuzz");
        if (reader.totalSize() > kiv::fuzz::kMaxExtractBytes) {
            return;
        }
        std::vector<std::string> names;
        for (const auto& row : reader.rows()) {
            names.push_back(row.name);
        }
        kiv::fuzz::extractAllThenFirst(reader, names);
    });
    return 0;
}
