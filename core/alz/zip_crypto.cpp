/*
 * Decrypts with three rolling 32-bit keys: the password sets them up, then each decrypted byte
 * changes them for the next. Data must therefore be passed in order, with the same keys object
 * carried from one call to the next.
 */
#include "alz/zip_crypto.h"

#include <array>

namespace kiv {
namespace {

const std::array<std::uint32_t, 256>& crcTable() {
    // Built on first use; the language makes that initialisation thread-safe.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void updateKeys(ZipCryptoKeys& keys, std::uint8_t plain) {
    keys.key0 = crc32Update(keys.key0, plain);
    keys.key1 = (keys.key1 + (keys.key0 & 0xFF)) * 134775813u + 1;
    keys.key2 = crc32Update(keys.key2, static_cast<std::uint8_t>(keys.key1 >> 24));
}

std::uint8_t keyStreamByte(const ZipCryptoKeys& keys) {
    // Sixteen bits keep the product within 32. With key2 at 0x34567890, temp is 0x7892, the
    // product ends in 0xABD6 and the result is 0xAB.
    const std::uint32_t temp = (keys.key2 | 2) & 0xFFFF;
    return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
}

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, std::uint8_t byte) {
    return crcTable()[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

ZipCryptoKeys initZipCryptoKeys(std::string_view password) {
    ZipCryptoKeys keys{0x12345678u, 0x23456789u, 0x34567890u};
    for (const char c : password) {
        updateKeys(keys, static_cast<std::uint8_t>(c));
    }
    return keys;
}

void zipDecrypt(ZipCryptoKeys& keys, std::span<std::uint8_t> bytes) {
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(b ^ keyStreamByte(keys));
        // b is plain by now; feeding the encrypted byte instead would garble everything after it.
        updateKeys(keys, b);
    }
}

}  // namespace kiv
