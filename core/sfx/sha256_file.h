// The SHA-256 of a file's whole content, streamed in 4 MiB chunks. Used for web installers and for
// checking a downloaded update.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kiv {

// 64 lower-case hexadecimal digits. bytesRead is set to 0 first and ends as the bytes hashed.
// kiv::KivError "cannot open: " + path when the file cannot be opened, "read failed: " + path when
// a read fails part-way, so a digest never stands for only a prefix of the file.
std::string sha256File(const std::filesystem::path& path, std::uint64_t& bytesRead);

}  // namespace kiv
