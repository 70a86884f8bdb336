// Builds installer bytes region by region, with the trailer written field by field, so tests can
// state the exact layout they expect or craft one that a reader must refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/little_endian.h"
#include "support/files.h"

namespace kiv::test {

struct PayloadImage {
    Bytes stub;
    std::string metadata;
    std::vector<std::pair<std::string, Bytes>> records;
    Bytes archive;
    // Replacements for what the regions imply.
    std::optional<Bytes> rawTable;
    std::optional<std::uint64_t> metadataLength;
    std::optional<std::uint64_t> tableLength;
    std::optional<std::uint64_t> archiveLength;
    std::uint32_t version = 2;
    std::string magic = "KSFX";

    Bytes table() const {
        if (rawTable) {
            return *rawTable;
        }
        Bytes out;
        for (const auto& [name, data] : records) {
            appendU16LE(out, static_cast<std::uint16_t>(name.size()));
            out.insert(out.end(), name.begin(), name.end());
            appendU64LE(out, data.size());
            out.insert(out.end(), data.begin(), data.end());
        }
        return out;
    }

    Bytes bytes() const {
        Bytes out = stub;
        out.insert(out.end(), metadata.begin(), metadata.end());
        const Bytes resources = table();
        out.insert(out.end(), resources.begin(), resources.end());
        out.insert(out.end(), archive.begin(), archive.end());
        appendU32LE(out, version);
        appendU64LE(out, metadataLength.value_or(metadata.size()));
        appendU64LE(out, tableLength.value_or(resources.size()));
        appendU64LE(out, archiveLength.value_or(archive.size()));
        out.insert(out.end(), magic.begin(), magic.end());
        return out;
    }

    // Where the archive region begins when the lengths are the implied ones.
    std::uint64_t archiveStart() const { return stub.size() + metadata.size() + table().size(); }
};

}  // namespace kiv::test
