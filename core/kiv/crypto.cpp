/*
 * Turns a password and salt into an ArchiveKey, then seals and opens single blocks with it through
 * libsodium. The key carries its cipher, so sealBlock and openBlock take their algorithm and nonce
 * length from it rather than from the caller. Both rebuild the nonce from the block's number,
 * which is therefore not stored with the ciphertext and must be the same on both sides. The only
 * state shared between calls is the once flag in sodiumInit.
 */
#include "kiv/crypto.h"

#include <sodium.h>

#include <mutex>

#include "common/errors.h"
#include "common/little_endian.h"

namespace kiv {
namespace {

// The cost comes from the header, which nothing authenticates before the key exists: a flipped
// byte must not cost gigabytes and minutes. The writer uses 2 passes over 64 MiB; the bounds leave
// room above that and refuse the rest.
constexpr std::uint32_t kMinOps = 1;
constexpr std::uint32_t kMaxOps = 8;
constexpr std::uint32_t kMinMemKiB = 8192;
constexpr std::uint32_t kMaxMemKiB = 1048576;  // 1 GiB

// 12 bytes for AES-256-GCM, 24 for XChaCha20: zeros, then the number little-endian at the end.
std::vector<std::uint8_t> nonceFor(std::uint8_t cipher, std::uint64_t number) {
    const std::size_t length = cipher == kCipherAes256Gcm ? crypto_aead_aes256gcm_NPUBBYTES
                                                          : crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> nonce(length, 0);
    // The number fills the last 8 bytes: for AES-256-GCM it starts at 12 - 8 = 4, so number 5
    // gives byte 4 the value 5 and leaves the rest zero.
    storeLE<std::uint64_t>(nonce.data() + length - 8, number);
    return nonce;
}

}  // namespace

ArchiveKey::~ArchiveKey() {
    // A plain memset on a dying object could be optimised away; sodium_memzero is not.
    sodium_memzero(key.data(), key.size());
}

void sodiumInit() {
    // A failed initialisation throws out of call_once, which leaves the flag unset for a retry.
    static std::once_flag once;
    std::call_once(once, [] {
        // sodium_init returns 1 when the library is already initialised, so only negative values
        // are failures.
        if (sodium_init() < 0) {
            throw KivError("libsodium init failed");
        }
    });
}

std::uint8_t defaultCipher() {
    sodiumInit();
    return crypto_aead_aes256gcm_is_available() ? kCipherAes256Gcm : kCipherXChaCha20Poly1305;
}

// Both defaults must stay within the limits above, or deriveKey would refuse them.
std::uint32_t kdfDefaultOps() {
    return 2;
}
std::uint32_t kdfDefaultMemKiB() {
    return 65536;
}

void fillRandom(std::span<std::uint8_t> bytes) {
    sodiumInit();
    randombytes_buf(bytes.data(), bytes.size());
}

ArchiveKey deriveKey(std::uint8_t cipher, const std::string& password, const std::uint8_t salt[16],
                     std::uint32_t ops, std::uint32_t memKiB) {
    sodiumInit();
    // The archive may be intact and only this processor unsuited, hence KivError and not
    // Corrupted.
    if (cipher == kCipherAes256Gcm && !crypto_aead_aes256gcm_is_available()) {
        throw KivError("this CPU cannot decrypt AES-256-GCM archives");
    }
    if (cipher != kCipherAes256Gcm && cipher != kCipherXChaCha20Poly1305) {
        throw Corrupted("unknown cipher");
    }
    if (ops < kMinOps || ops > kMaxOps || memKiB < kMinMemKiB || memKiB > kMaxMemKiB) {
        throw Corrupted("bad KDF parameters");
    }
    ArchiveKey result;
    result.cipher = cipher;
    // crypto_pwhash takes bytes: 65536 KiB becomes 67108864.
    const std::uint64_t memBytes = static_cast<std::uint64_t>(memKiB) * 1024;
    if (crypto_pwhash(result.key.data(), result.key.size(), password.data(), password.size(), salt, ops,
                      static_cast<std::size_t>(memBytes), crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw KivError("key derivation failed (out of memory?)");
    }
    return result;
}

// A number must not be used twice under one key for different content: the nonce would repeat,
// which breaks the secrecy and authentication of both ciphers.
std::vector<std::uint8_t> sealBlock(const ArchiveKey& key, std::span<const std::uint8_t> plain,
                                    std::uint64_t number) {
    const auto nonce = nonceFor(key.cipher, number);
    std::vector<std::uint8_t> sealed(plain.size() + kAeadTagSize);
    unsigned long long length = 0;
    if (key.cipher == kCipherAes256Gcm) {
        crypto_aead_aes256gcm_encrypt(sealed.data(), &length, plain.data(), plain.size(), nullptr, 0, nullptr,
                                      nonce.data(), key.key.data());
    } else {
        crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), &length, plain.data(), plain.size(),
                                                   nullptr, 0, nullptr, nonce.data(), key.key.data());
    }
    sealed.resize(static_cast<std::size_t>(length));
    return sealed;
}

std::vector<std::uint8_t> openBlock(const ArchiveKey& key, std::span<const std::uint8_t> sealed,
                                    std::uint64_t number) {
    // Keeps the subtraction below from wrapping; exactly 16 bytes is a valid, empty block.
    if (sealed.size() < kAeadTagSize) {
        throw Corrupted("encrypted block too small");
    }
    const auto nonce = nonceFor(key.cipher, number);
    std::vector<std::uint8_t> plain(sealed.size() - kAeadTagSize);
    unsigned long long length = 0;
    const int result =
        key.cipher == kCipherAes256Gcm
            ? crypto_aead_aes256gcm_decrypt(plain.data(), &length, nullptr, sealed.data(), sealed.size(),
                                            nullptr, 0, nonce.data(), key.key.data())
            : crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed.data(),
                                                         sealed.size(), nullptr, 0, nonce.data(),
                                                         key.key.data());
    // The tag check fails alike for a wrong key, altered bytes or a different number, so damage is
    // also reported as BadPassword.
    if (result != 0) {
        throw BadPassword();
    }
    plain.resize(static_cast<std::size_t>(length));
    return plain;
}

}  // namespace kiv
