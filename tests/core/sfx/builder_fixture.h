// What the builder tests share: a folder with a fake stub program, archives made by the real
// writer, and a way to take a built installer apart by its trailer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "common/paths.h"
#include "kiv/writer.h"
#include "sfx/build_sfx.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::test {

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The regions of a built installer, cut out by the trailer's lengths.
struct Regions {
    Bytes stub;
    std::string metadata;
    Bytes table;
    Bytes archive;
};

inline Regions regionsOf(const Bytes& file) {
    EXPECT_GE(file.size(), 32u);
    const std::uint8_t* trailer = file.data() + file.size() - 32;
    EXPECT_EQ(std::string(trailer + 28, trailer + 32), "KSFX");
    EXPECT_EQ(loadLE<std::uint32_t>(trailer), 2u);
    const auto metadata = loadLE<std::uint64_t>(trailer + 4);
    const auto table = loadLE<std::uint64_t>(trailer + 12);
    const auto archive = loadLE<std::uint64_t>(trailer + 20);
    const auto archiveStart = file.begin() + static_cast<std::ptrdiff_t>(file.size() - 32 - archive);
    const auto tableStart = archiveStart - static_cast<std::ptrdiff_t>(table);
    const auto metadataStart = tableStart - static_cast<std::ptrdiff_t>(metadata);
    return Regions{Bytes(file.begin(), metadataStart), std::string(metadataStart, tableStart),
                   Bytes(tableStart, archiveStart), Bytes(archiveStart, file.end() - 32)};
}

// A store-mode archive of the inputs, made by the real writer.
inline std::filesystem::path storedArchive(const TempDir& dir, const std::string& name,
                                           const std::vector<std::filesystem::path>& inputs,
                                           WriteOptions options = {}) {
    options.codec = 0;
    options.blockSize = 65536;
    options.threads = 2;
    const auto archive = dir / name;
    create(archive, inputs, options, {});
    return archive;
}

// A store-mode archive of one file; its input lies in a folder of its own.
inline std::filesystem::path makeArchive(const TempDir& dir, const std::string& name, const Bytes& content,
                                         WriteOptions options = {}) {
    const auto input = dir / ("input-" + name) / "payload.bin";
    writeFile(input, content);
    return storedArchive(dir, name, {input}, options);
}

// A store-mode archive of the given files (relative names with '/' to contents), made from a folder
// of its own; folders on the way become folder entries.
inline std::filesystem::path makeTreeArchive(const TempDir& dir, const std::string& name,
                                             const std::map<std::string, Bytes>& files) {
    const auto root = dir / ("tree-" + name);
    for (const auto& [file, content] : files) {
        writeFile(root / pathFromUtf8(file), content);
    }
    std::vector<std::filesystem::path> inputs;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        inputs.push_back(top.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return storedArchive(dir, name, inputs);
}

class BuilderTest : public testing::Test {
  protected:
    BuilderTest() {
        stubBytes = bytesOf("MZ");
        const Bytes rest = randomBytes(5000, 7);
        stubBytes.insert(stubBytes.end(), rest.begin(), rest.end());
        writeFile(stubPath(), stubBytes);
    }

    std::filesystem::path stubPath() const { return dir / "kiv-sfx-stub.exe"; }

    std::filesystem::path makeArchive(const std::string& name, const Bytes& content) {
        return test::makeArchive(dir, name, content);
    }

    SfxBuildOptions webOptions() const {
        SfxBuildOptions options;
        options.stub = stubPath();
        options.url = "https://example.invalid/app.kiv";
        return options;
    }

    // Names in the folder, to show that a build left no stray files.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(toUtf8Generic(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    Bytes stubBytes;
};

}  // namespace kiv::test
