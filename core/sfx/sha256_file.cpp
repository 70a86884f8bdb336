#include "sfx/sha256_file.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <vector>

#include "common/errors.h"
#include "common/paths.h"
#include "kiv/crypto.h"

namespace kiv {

std::string sha256File(const std::filesystem::path& path, std::uint64_t& bytesRead) {
    constexpr std::size_t kChunk = 4u << 20;
    bytesRead = 0;
    sodiumInit();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(kChunk);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) {
            break;
        }
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()), got);
        bytesRead += got;
    }
    // The loop ends at the end of the file or at an error; only the first is a whole file.
    if (in.bad() || !in.eof()) {
        throw KivError("read failed: " + toUtf8Generic(path));
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

}  // namespace kiv
