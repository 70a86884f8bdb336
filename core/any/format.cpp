#include "any/format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <initializer_list>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv::any {
namespace {

constexpr std::size_t kHeadBytes = 8;

// Reads count bytes (at most eight) at an absolute offset; a short file simply does not match.
bool matchesMagicAt(std::istream& in, std::uint64_t offset, const char* bytes, std::uint64_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    if (!in) {
        return false;
    }
    std::array<char, kHeadBytes> found{};
    const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(count, kHeadBytes));
    in.read(found.data(), wanted);
    return in.gcount() == static_cast<std::streamsize>(count) &&
           std::memcmp(found.data(), bytes, static_cast<std::size_t>(count)) == 0;
}

}  // namespace

Format detectFormat(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.good()) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
    std::array<std::uint8_t, kHeadBytes> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    const auto startsWith = [&](std::initializer_list<std::uint8_t> magic) {
        return n >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
    };

    // The order matters: the first match wins.
    if (startsWith({0x4B, 0x49, 0x56, 0x01})) {
        return Format::Kiv;
    }
    if (startsWith({0x41, 0x4C, 0x5A, 0x01})) {
        return Format::Alz;
    }
    if (n >= 4 && head[0] == 'P' && head[1] == 'K' &&
        (head[2] == 0x03 || head[2] == 0x05 || head[2] == 0x07)) {
        return Format::Zip;
    }
    if (startsWith({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C})) {
        return Format::SevenZip;
    }
    if (startsWith({0x52, 0x61, 0x72, 0x21, 0x1A, 0x07})) {
        return Format::Rar;
    }
    if (startsWith({0x1F, 0x8B})) {
        return Format::Gzip;
    }
    if (startsWith({'B', 'Z', 'h'})) {
        return Format::Bzip2;
    }
    if (startsWith({0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00})) {
        return Format::Xz;
    }
    if (startsWith({'M', 'S', 'C', 'F'})) {
        return Format::Cab;
    }
    if (startsWith({'M', 'S', 'W', 'I', 'M', 0x00, 0x00, 0x00})) {
        return Format::Wim;
    }
    if (matchesMagicAt(in, 257, "ustar", 5)) {
        return Format::Tar;
    }
    if (matchesMagicAt(in, 32769, "CD001", 5)) {
        return Format::Iso;
    }
    return Format::Unknown;
}

const char* formatName(Format format) {
    switch (format) {
        case Format::Kiv:
            return "kiv";
        case Format::Zip:
            return "zip";
        case Format::SevenZip:
            return "7z";
        case Format::Rar:
            return "rar";
        case Format::Tar:
            return "tar";
        case Format::Gzip:
            return "gzip";
        case Format::Bzip2:
            return "bzip2";
        case Format::Xz:
            return "xz";
        case Format::Iso:
            return "iso";
        case Format::Cab:
            return "cab";
        case Format::Wim:
            return "wim";
        case Format::Alz:
            return "alz";
        case Format::Unknown:
            break;
    }
    return "unknown";
}

bool canModify(Format format) {
    return static_cast<std::uint32_t>(format) <= 2;
}

}  // namespace kiv::any
