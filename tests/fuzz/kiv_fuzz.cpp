// The .kiv reader on hostile bytes, the whole archive as given.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_scratch.h"
#include "tests/fuzz/kiv_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiv::fuzz::exerciseKivArchive(kiv::fuzz::Scratch::instance().write(data, size, "input.kiv"));
    return 0;
}
