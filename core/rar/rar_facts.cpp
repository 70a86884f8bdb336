#include "rar/rar_facts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv {
namespace {

constexpr std::size_t kHeadBytes = 64;  // the signature and the main header's first fields
constexpr std::array<std::uint8_t, 7> kRar4Signature{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr std::array<std::uint8_t, 8> kRar5Signature{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00};

constexpr std::uint8_t kRar4MainHeader = 0x73;
constexpr unsigned kRar4VolumeFlag = 0x0001;
constexpr unsigned kRar4PasswordFlag = 0x0080;

constexpr std::uint64_t kRar5MainHeader = 1;
constexpr std::uint64_t kRar5EncryptionHeader = 4;
constexpr std::uint64_t kRar5ExtraAreaFlag = 0x0001;
constexpr std::uint64_t kRar5DataAreaFlag = 0x0002;
constexpr std::uint64_t kRar5VolumeFlag = 0x0001;

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// RAR 5's variable-length numbers: seven bits a byte, low bits first, the high bit saying more follow.
class VintReader {
  public:
    VintReader(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::optional<std::uint64_t> next() {
        std::uint64_t value = 0;
        for (unsigned shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
            const std::uint8_t byte = bytes_[at_++];
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
};

RarFacts rar4Facts(std::span<const std::uint8_t> bytes) {
    RarFacts facts;
    const std::size_t main = kRar4Signature.size();  // CRC (2), type (1), flags (2)
    if (bytes.size() < main + 5 || bytes[main + 2] != kRar4MainHeader) {
        return facts;
    }
    const unsigned flags = bytes[main + 3] | (bytes[main + 4] << 8);
    facts.volume = (flags & kRar4VolumeFlag) != 0;
    facts.headersEncrypted = (flags & kRar4PasswordFlag) != 0;
    return facts;
}

RarFacts rar5Facts(std::span<const std::uint8_t> bytes) {
    RarFacts facts;
    facts.rar5 = true;
    VintReader in(bytes, kRar5Signature.size() + 4);  // after the header's CRC-32
    const auto size = in.next();
    const auto type = in.next();
    if (!size || !type) {
        return facts;
    }
    if (*type == kRar5EncryptionHeader) {
        facts.headersEncrypted = true;
        return facts;
    }
    const auto headerFlags = *type == kRar5MainHeader ? in.next() : std::nullopt;
    if (!headerFlags) {
        return facts;
    }
    if ((*headerFlags & kRar5ExtraAreaFlag) != 0 && !in.next()) {
        return facts;
    }
    if ((*headerFlags & kRar5DataAreaFlag) != 0 && !in.next()) {
        return facts;
    }
    const auto archiveFlags = in.next();
    facts.volume = archiveFlags && (*archiveFlags & kRar5VolumeFlag) != 0;
    return facts;
}

}  // namespace

RarFacts readRarFacts(const std::filesystem::path& archive) {
    std::ifstream in(archive, std::ios::binary);
    if (!in) {
        throw KivError("cannot open: " + toUtf8Generic(archive));
    }
    std::array<std::uint8_t, kHeadBytes> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::span<const std::uint8_t> bytes(head.data(), static_cast<std::size_t>(in.gcount()));
    if (startsWith(bytes, kRar5Signature)) {
        return rar5Facts(bytes);
    }
    if (startsWith(bytes, kRar4Signature)) {
        return rar4Facts(bytes);
    }
    return {};
}

}  // namespace kiv
