#include "verify_download.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"

namespace kiv::stub {

void verifyDownload(const std::filesystem::path& file, std::string_view expected,
                    const ProgressFn& progress) {
    constexpr std::size_t kChunk = 4u << 20;
    std::string actual;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw KivError("cannot open downloaded file");
        }
        const std::uint64_t total = std::filesystem::file_size(file);
        crypto_hash_sha256_state state;
        crypto_hash_sha256_init(&state);
        std::vector<char> buffer(kChunk);
        std::uint64_t hashed = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0) {
                break;
            }
            crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()), got);
            hashed += got;
            if (progress) {
                progress(hashed, total);
            }
        }
        std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
        crypto_hash_sha256_final(&state, digest.data());
        std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
        sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
        // A file that could not be read to its end has no digest worth comparing.
        if (!in.bad() && in.eof()) {
            actual.assign(hex.data(), crypto_hash_sha256_BYTES * 2);
        }
    }
    if (actual.empty() || actual != expected) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw KivError("integrity check failed (SHA-256 mismatch)");
    }
}

}  // namespace kiv::stub
