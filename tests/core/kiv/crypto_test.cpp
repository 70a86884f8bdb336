/*
 * Checks deriving a key from a password and sealing numbered blocks with it, using libsodium
 * directly as the reference. Tests make an ArchiveKey with deriveKey and pass it with a block
 * number to sealBlock and openBlock. A wrong key, number or byte must give BadPassword, while
 * impossible parameters or sizes give Corrupted. AES-256-GCM needs support from the processor, so
 * it is tested just where libsodium reports it.
 */
#include "kiv/crypto.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include "common/errors.h"
#include "support/files.h"

namespace kiv {
namespace {

using test::Bytes;

const std::uint8_t kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Cheapest accepted parameters: the tests care about the rules, not the cost.
ArchiveKey cheapKey(std::uint8_t cipher, const std::string& password) {
    return deriveKey(cipher, password, kSalt, 1, 8192);
}

std::vector<std::uint8_t> ciphers() {
    std::vector<std::uint8_t> out{kCipherXChaCha20Poly1305};
    // Has to come before the question below: libsodium detects the processor's features while it
    // initializes.
    sodiumInit();
    if (crypto_aead_aes256gcm_is_available()) {
        out.push_back(kCipherAes256Gcm);
    }
    return out;
}

TEST(Crypto, DefaultsOfNewArchives) {
    EXPECT_EQ(kdfDefaultOps(), 2u);
    // In KiB, so 64 MiB.
    EXPECT_EQ(kdfDefaultMemKiB(), 65536u);
    sodiumInit();
    EXPECT_EQ(defaultCipher(),
              crypto_aead_aes256gcm_is_available() ? kCipherAes256Gcm : kCipherXChaCha20Poly1305);
}

// The password is not plain ASCII, so any conversion of its bytes before the derivation would give
// another key.
TEST(Crypto, DerivationMatchesArgon2idOverThePasswordBytes) {
    const std::string password = "비밀번호 pass";
    const ArchiveKey key = cheapKey(kCipherXChaCha20Poly1305, password);
    std::uint8_t expected[32];
    // libsodium takes the memory in bytes and deriveKey in KiB, hence the factor 1024.
    ASSERT_EQ(crypto_pwhash(expected, 32, password.data(), password.size(), kSalt, 1, 8192ull * 1024,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    EXPECT_EQ(Bytes(key.key.begin(), key.key.end()), Bytes(expected, expected + 32));
    EXPECT_EQ(key.cipher, kCipherXChaCha20Poly1305);
}

struct KdfLimit {
    std::uint32_t ops;
    std::uint32_t memKiB;
    bool accepted;
};

// The rows sit just inside or outside a limit, or far beyond it. 4194304 KiB is 2^32 bytes, which
// would wrap to 0 in 32 bits, so a check on a narrowed byte count would let it through.
TEST(Crypto, KdfLimitsAtTheirEdges) {
    // At most 8 passes and 1 GiB: the cost of a derivation is read before anything is authenticated.
    const KdfLimit cases[] = {{0, 8192, false},    {1, 8192, true},     {8, 8192, true},
                              {9, 8192, false},    {64, 8192, false},   {65, 8192, false},
                              {1, 8191, false},    {1, 4096, false},    {1, 1048577, false},
                              {1, 4194304, false}, {1, 4194305, false}, {1, 4294967295u, false}};
    for (const auto& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(deriveKey(kCipherXChaCha20Poly1305, "p", kSalt, c.ops, c.memKiB));
        } else {
            try {
                deriveKey(kCipherXChaCha20Poly1305, "p", kSalt, c.ops, c.memKiB);
                ADD_FAILURE() << c.ops << " " << c.memKiB << " accepted";
            } catch (const Corrupted& e) {
                EXPECT_STREQ(e.what(), "corrupted archive: bad KDF parameters");
            }
        }
    }
}

TEST(Crypto, UnknownCipher) {
    for (std::uint8_t cipher : {0, 3, 255}) {
        try {
            // The other arguments are acceptable, so the cipher number is the one thing left to
            // refuse.
            deriveKey(cipher, "p", kSalt, 1, 8192);
            ADD_FAILURE() << int(cipher);
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), "corrupted archive: unknown cipher");
        }
    }
}

TEST(Crypto, SealOpenAndTamper) {
    const Bytes plain = test::textBytes(5000);
    for (std::uint8_t cipher : ciphers()) {
        const ArchiveKey key = cheapKey(cipher, "pw");
        const Bytes sealed = sealBlock(key, plain, 7);
        // The 16 extra bytes are the authentication tag.
        ASSERT_EQ(sealed.size(), plain.size() + 16);
        // Nothing random goes into a sealed block, so under one key a number must not be used for
        // two different contents.
        EXPECT_EQ(sealBlock(key, plain, 7), sealed) << "deterministic for one key and number";
        EXPECT_NE(sealBlock(key, plain, 8), sealed);
        EXPECT_EQ(openBlock(key, sealed, 7), plain);
        EXPECT_THROW(openBlock(key, sealed, 8), BadPassword);
        EXPECT_THROW(openBlock(cheapKey(cipher, "other"), sealed, 7), BadPassword);
        // The first bit, the middle and the last. For 5016 bytes these are bits 0, 20064 and
        // 40127; the last lies in the tag, so the tag is covered as well as the data.
        for (std::size_t bit : {std::size_t{0}, sealed.size() * 8 / 2, sealed.size() * 8 - 1}) {
            Bytes flipped = sealed;
            flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            EXPECT_THROW(openBlock(key, flipped, 7), BadPassword) << "bit " << bit;
        }
        try {
            // One byte less than a tag cannot be a sealed block under any password, hence
            // Corrupted and not BadPassword.
            openBlock(key, Bytes(15), 0);
            ADD_FAILURE();
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), "corrupted archive: encrypted block too small");
        }
        // An empty block is valid, and so is the highest number.
        EXPECT_EQ(openBlock(key, sealBlock(key, {}, UINT64_MAX), UINT64_MAX), Bytes{});
    }
}

TEST(Crypto, NoncesFollowTheLayout) {
    // A block sealed by the library directly with the documented nonce opens with openBlock.
    const ArchiveKey key = cheapKey(kCipherXChaCha20Poly1305, "pw");
    const Bytes plain = test::textBytes(100);
    std::uint8_t nonce[24] = {};
    const std::uint64_t number = 0x0102030405060708ULL;
    for (int i = 0; i < 8; ++i) {
        // The first 16 bytes stay zero and the number follows low byte first, so nonce[16] is 0x08
        // and nonce[23] is 0x01. Its eight bytes all differ, which makes a wrong order show.
        nonce[16 + i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
    Bytes sealed(plain.size() + 16);
    unsigned long long n = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), &n, plain.data(), plain.size(), nullptr, 0,
                                               nullptr, nonce, key.key.data());
    EXPECT_EQ(openBlock(key, sealed, number), plain);
}

}  // namespace
}  // namespace kiv
