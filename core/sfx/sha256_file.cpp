/*
 * Opens a file in binary mode, hashes it through sha256Stream and turns a failed open or a missing
 * digest into a KivError that names the path.
 */
#include "sfx/sha256_file.h"

#include <fstream>
#include <optional>
#include <utility>

#include "common/errors.h"
#include "common/paths.h"
#include "sfx/sha256_stream.h"

namespace kiv {

std::string sha256File(const std::filesystem::path& path, std::uint64_t& bytesRead) {
    bytesRead = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
    std::optional<std::string> digest = sha256Stream(in, bytesRead);
    if (!digest) {
        throw KivError("read failed: " + toUtf8Generic(path));
    }
    return std::move(*digest);
}

}  // namespace kiv
