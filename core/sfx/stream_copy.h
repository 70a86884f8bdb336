// Copying between streams through one caller-owned buffer, with read errors reported instead of
// ending the copy as if the source were complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <vector>

namespace kiv {

// Copies until the source ends or the destination fails, calling afterChunk (may be empty) with the
// bytes copied so far after each chunk. Returns that count. A read error throws kiv::KivError
// "read failed: " + source.
std::uint64_t copyToEnd(std::istream& in, std::ostream& out, std::vector<char>& buffer,
                        const std::filesystem::path& source,
                        const std::function<void(std::uint64_t copied)>& afterChunk = {});

// Copies exactly length bytes; a source that ends sooner or fails throws kiv::KivError
// "read failed: " + source.
void copyExactly(std::istream& in, std::ostream& out, std::uint64_t length, std::vector<char>& buffer,
                 const std::filesystem::path& source);

}  // namespace kiv
