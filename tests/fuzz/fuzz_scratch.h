// What every harness shares: the input written to a file of a private folder, a destination to
// extract into that is emptied after each input, the bound on what an input may make us write, and
// the one rule on which failures are the readers' own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kiv::fuzz {

// Content an input may declare before we skip extracting it: enough for every seed and far below
// what would fill a shared disk when thousands of inputs run.
constexpr std::uint64_t kMaxExtractBytes = 64ull << 20;

class Scratch {
  public:
    // One per process, under the temporary folder, removed at exit.
    static Scratch& instance();

    // Writes the input as <folder>/<name> (replacing an earlier one) and returns its path.
    std::filesystem::path write(const std::uint8_t* data, std::size_t size, const char* name);
    // An empty destination folder.
    std::filesystem::path destination();

    ~Scratch();

  private:
    Scratch();
    std::filesystem::path folder_;
};

// Runs one input through a reader. The readers' documented failures (the core's exceptions and
// file-system errors) end the input quietly; anything else escapes and is a fault.
void runGuarded(const std::function<void()>& body);

// Extracts everything (a failure there ends only that step), then the first name alone, which
// takes the readers' other path.
template <class Reader>
void extractAllThenFirst(const Reader& reader, std::vector<std::string> names) {
    auto& scratch = Scratch::instance();
    runGuarded([&] { reader.extractAll(scratch.destination(), {}); });
    if (!names.empty()) {
        names.resize(1);
        reader.extractEntries(names, scratch.destination(), {});
    }
}

}  // namespace kiv::fuzz
