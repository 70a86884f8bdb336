#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::filesystem::path& path);
// Creates missing parent folders.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);
void writeFile(const std::filesystem::path& path, const std::string& text);
// Deterministic pseudo-random bytes (incompressible) and a compressible pattern.
Bytes randomBytes(std::size_t n, std::uint64_t seed = 1);
Bytes textBytes(std::size_t n);

}  // namespace kiv::test
