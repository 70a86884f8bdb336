// Format detection on hostile bytes: any content gives one of the kinds, and a name for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "any/format.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = kiv::fuzz::Scratch::instance().write(data, size, "input");
    // A file that exists and can be read is always classified: no exception is expected here.
    const kiv::any::Format format = kiv::any::detectFormat(file);
    if (std::strcmp(kiv::any::formatName(format), "unknown") == 0 && format != kiv::any::Format::Unknown) {
        std::abort();
    }
    return 0;
}
