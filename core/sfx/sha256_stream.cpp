/*
 * Feeds a stream through libsodium's incremental SHA-256, so memory use stays at one buffer
 * whatever the length of the content.
 */
#include "sfx/sha256_stream.h"

#include <sodium.h>

#include <array>
#include <vector>

#include "kiv/crypto.h"

namespace kiv {

std::optional<std::string> sha256Stream(std::istream& in, std::uint64_t& bytesRead, std::uint64_t total,
                                        const ProgressFn& progress) {
    constexpr std::size_t kChunk = 4u << 20;
    bytesRead = 0;
    sodiumInit();
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(kChunk);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // A short last chunk sets the stream's fail bit as well as eof, so the count decides
        // whether there is something to hash, not the stream's state.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) {
            break;
        }
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()), got);
        bytesRead += got;
        if (progress) {
            progress(bytesRead, total);
        }
    }
    // The loop ends at the end of the stream or at an error; only the first is the whole content.
    if (in.bad() || !in.eof()) {
        return std::nullopt;
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    // sodium_bin2hex also writes a terminating zero: 32 digest bytes need 65 characters, of which
    // the returned string takes 64.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

}  // namespace kiv
