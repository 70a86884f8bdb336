#include "any/format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "any/format_table.h"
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
    std::array<char, kHeadBytes> head{};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto n = static_cast<std::size_t>(in.gcount());

    // Every kind's first bytes before any marker further in (an ALZ archive may hold "ustar" at
    // 257), the markers in the order of the table (tar before ISO), then the ends (the last part of
    // a split zip starts with whatever data the part before it left off in); the first match wins.
    for (const FormatRow& row : formatRows()) {
        for (const Magic& magic : row.magic) {
            if (magic.offset == 0 && n >= magic.needed &&
                std::memcmp(head.data(), magic.bytes.data(), magic.bytes.size()) == 0) {
                return row.kind;
            }
        }
    }
    for (const FormatRow& row : formatRows()) {
        for (const Magic& magic : row.magic) {
            if (magic.offset != 0 &&
                matchesMagicAt(in, magic.offset, magic.bytes.data(), magic.bytes.size())) {
                return row.kind;
            }
        }
    }
    for (const FormatRow& row : formatRows()) {
        if (row.end != nullptr && row.end(in)) {
            return row.kind;
        }
    }
    return Format::Unknown;
}

const char* formatName(Format format) {
    return formatRow(format).name;
}

bool canModify(Format format) {
    return formatRow(format).editing != nullptr;
}

}  // namespace kiv::any
