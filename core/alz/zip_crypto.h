// The traditional PKWARE cipher of the ZIP format, which ALZ uses for its encrypted entries.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kiv {

struct ZipCryptoKeys {
    std::uint32_t key0 = 0;
    std::uint32_t key1 = 0;
    std::uint32_t key2 = 0;
};

// One step of the standard CRC-32 (reflected polynomial 0xEDB88320) without pre- or
// post-inversion, as the cipher's key schedule uses it.
std::uint32_t crc32Update(std::uint32_t crc, std::uint8_t byte);

// The keys after the password's bytes have been mixed in.
ZipCryptoKeys initZipCryptoKeys(std::string_view password);

// Decrypts in place; every plain byte advances the keys.
void zipDecrypt(ZipCryptoKeys& keys, std::span<std::uint8_t> bytes);

}  // namespace kiv
