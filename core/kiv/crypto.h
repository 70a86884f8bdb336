// Block encryption under an Argon2id key: AES-256-GCM where the processor has it, else
// XChaCha20-Poly1305. All cryptography is libsodium's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kiv {

inline constexpr std::uint8_t kCipherNone = 0;
inline constexpr std::uint8_t kCipherAes256Gcm = 1;
inline constexpr std::uint8_t kCipherXChaCha20Poly1305 = 2;
inline constexpr std::size_t kAeadTagSize = 16;

// The derived key and the cipher it belongs to. The key bytes are wiped when the object dies.
struct ArchiveKey {
    std::uint8_t cipher = kCipherNone;
    std::array<std::uint8_t, 32> key{};

    ArchiveKey() = default;
    ArchiveKey(const ArchiveKey& other) = default;
    ArchiveKey& operator=(const ArchiveKey& other) = default;
    ~ArchiveKey();
};

// Initialises libsodium once per process; a failure ("libsodium init failed") is retried next call.
void sodiumInit();
std::uint8_t defaultCipher();
std::uint32_t kdfDefaultOps();
std::uint32_t kdfDefaultMemKiB();
void fillRandom(std::span<std::uint8_t> bytes);

// Argon2id over the password's bytes as given. Checks the cipher and the parameter limits first.
ArchiveKey deriveKey(std::uint8_t cipher, const std::string& password, const std::uint8_t salt[16],
                     std::uint32_t ops, std::uint32_t memKiB);

// Ciphertext followed by the 16-byte tag; the number (block index, or the directory's) makes the nonce.
std::vector<std::uint8_t> sealBlock(const ArchiveKey& key, std::span<const std::uint8_t> plain,
                                    std::uint64_t number);
// Throws kiv::Corrupted "encrypted block too small" or kiv::BadPassword.
std::vector<std::uint8_t> openBlock(const ArchiveKey& key, std::span<const std::uint8_t> sealed,
                                    std::uint64_t number);

}  // namespace kiv
