/*
 * Reads and writes whole files as raw bytes and makes repeatable test data. Both directions use
 * binary mode, so line ends and sizes stay exact on Windows too. The text overload of writeFile
 * goes through the byte one.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kiv::test {

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test: cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("test: cannot write " + path.string());
    }
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    writeFile(path, Bytes(text.begin(), text.end()));
}

Bytes randomBytes(std::size_t n, std::uint64_t seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // platform.
    std::mt19937_64 random(seed);
    Bytes out(n);
    for (auto& b : out) {
        // Keeps the low eight bits of each 64-bit number.
        b = static_cast<std::uint8_t>(random());
    }
    return out;
}

Bytes textBytes(std::size_t n) {
    static const std::string pattern =
        "The quick brown fox jumps over the lazy dog. 다람쥐 헌 쳇바퀴에 타고파. ";
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The pattern repeats byte by byte, so the end may fall inside a multi-byte character.
        out[i] = static_cast<std::uint8_t>(pattern[i % pattern.size()]);
    }
    return out;
}

}  // namespace kiv::test
