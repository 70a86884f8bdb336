/*
 * Gives the harnesses one per-process folder for their input file and extracted output, and
 * decides which exceptions end an input quietly. The input and "out" are siblings, so emptying the
 * destination leaves the archive being read in place.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <unistd.h>
#include <fstream>
#include <string>
#include <system_error>

#include "common/errors.h"

namespace kiv::fuzz {

namespace fs = std::filesystem;

Scratch& Scratch::instance() {
    static Scratch scratch;
    return scratch;
}

Scratch::Scratch() : folder_(fs::temp_directory_path() / ("kivrel-fuzz-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

Scratch::~Scratch() {
    // A destructor must not throw, so a failed removal is dropped.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

fs::path Scratch::write(const std::uint8_t* data, std::size_t size, const char* name) {
    const fs::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Checked after close, because buffered bytes may fail only when flushed and the stream
    // reports that in its state.
    if (!out) {
        throw std::runtime_error("cannot write the fuzz input " + path.string());
    }
    return path;
}

fs::path Scratch::destination() {
    const fs::path path = folder_ / "out";
    fs::remove_all(path);
    return path;
}

void runGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const KivError&) {
    } catch (const std::system_error&) {
    }
}

}  // namespace kiv::fuzz
