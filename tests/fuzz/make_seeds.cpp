// Writes the seed inputs of the harnesses: small valid archives and installers from our own writers,
// one folder per reader. Run once by hand when a format changes: make_fuzz_seeds <inputs folder>.
#include <zstd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/alz/alz_writer.h"
#include "tests/core/sfx/payload_image.h"

namespace {

namespace fs = std::filesystem;
using kiv::test::Bytes;

// Packs the same small tree on every call: a text file, a binary file in a folder, an empty file
// and an empty subfolder. The tree and the archive are made afresh each time, so archives differ
// by their options and not by leftovers.
Bytes kivArchive(const fs::path& work, const kiv::WriteOptions& options) {
    const fs::path tree = work / "tree";
    fs::remove_all(tree);
    kiv::test::writeFile(tree / "a.txt", kiv::test::textBytes(300));
    kiv::test::writeFile(tree / "dir/b.bin", kiv::test::randomBytes(40));
    kiv::test::writeFile(tree / "dir/empty", Bytes{});
    fs::create_directories(tree / "dir/sub");
    kiv::create(work / "seed.kiv", {tree / "a.txt", tree / "dir"}, options, {});
    Bytes bytes = kiv::test::readFile(work / "seed.kiv");
    fs::remove(work / "seed.kiv");
    return bytes;
}

// The form the directory harness takes: u16 block area length, the block area, the raw directory.
Bytes directoryForm(const Bytes& archive) {
    // The footer is the last 48 bytes. Its magic and two u16 fields fill the first 8, then come
    // u64 values: directory offset at 8, stored length at 16, raw length at 24.
    const std::uint8_t* footer = archive.data() + archive.size() - 48;
    const auto directoryOffset = kiv::loadLE<std::uint64_t>(footer + 8);
    const auto storedLength = kiv::loadLE<std::uint64_t>(footer + 16);
    const auto rawLength = kiv::loadLE<std::uint64_t>(footer + 24);
    Bytes out;
    // The block area starts after the 40-byte header, so a directory at offset 340 means 300 bytes
    // of blocks. The length must fit in 16 bits, or the cast would drop its high part and the
    // harness would split the seed in the wrong place; the tiny tree keeps it small.
    kiv::appendU16LE(out, static_cast<std::uint16_t>(directoryOffset - 40));
    out.insert(out.end(), archive.begin() + 40,
               archive.begin() + static_cast<std::ptrdiff_t>(directoryOffset));
    Bytes directory(rawLength);
    ZSTD_decompress(directory.data(), directory.size(), archive.data() + directoryOffset, storedLength);
    out.insert(out.end(), directory.begin(), directory.end());
    return out;
}

void writeKivSeeds(const fs::path& out, const fs::path& work) {
    kiv::WriteOptions options;
    options.blockSize = 65536;
    options.threads = 1;
    for (const std::uint8_t codec : {0, 1, 2}) {
        options.codec = codec;
        const std::string name = "codec" + std::to_string(codec);
        const Bytes archive = kivArchive(work, options);
        kiv::test::writeFile(out / "kiv" / (name + ".kiv"), archive);
        kiv::test::writeFile(out / "kiv_directory" / name, directoryForm(archive));
    }
    // The password is set only after the loop, because directoryForm needs a directory that plain
    // zstd can unpack. It matches the one exerciseKivArchive passes, so the harness can get past
    // the encryption of this seed.
    options.codec = 1;
    options.password = "fuzz";
    kiv::test::writeFile(out / "kiv" / "sealed-blocks.kiv", kivArchive(work, options));
}

void writeAlzSeeds(const fs::path& out) {
    using namespace kiv::test::alz;
    FileRecord narrow = fileRecord("dir/narrow.txt", kiv::test::textBytes(200), kStored);
    narrow.width = 1;
    const Bytes plain = AlzImage()
                            .header()
                            .file(directoryRecord("dir"))
                            .file(narrow)
                            .file(fileRecord("dir/deflated.txt", kiv::test::textBytes(500)))
                            .file(fileRecord("packed.bin", kiv::test::textBytes(300), kBzip2))
                            .finish()
                            .bytes();
    kiv::test::writeFile(out / "plain.alz", plain);
    // Sealed with the password the ALZ harness gives its reader.
    const Bytes sealed = AlzImage()
                             .header()
                             .file(fileRecord("secret.txt", kiv::test::textBytes(200), kDeflate, "fuzz"))
                             .finish()
                             .bytes();
    kiv::test::writeFile(out / "sealed.alz", sealed);
}

void writeSfxSeeds(const fs::path& out, const Bytes& archive) {
    kiv::test::PayloadImage image;
    image.stub = Bytes{'M', 'Z', 0, 0};
    image.metadata = "name=demo\nchoosedir=1\n";
    image.records = {{"icon", Bytes(20, 7)}, {"license", Bytes{'o', 'k'}}};
    image.archive = archive;
    kiv::test::writeFile(out / "installer.exe", image.bytes());
    // The second installer reuses the stub and resources but carries no archive, which covers the
    // harness's early return on a zero archive length. The metadata already ends in a newline, so
    // the appended url starts its own line.
    image.archive.clear();
    image.metadata += "url=http://127.0.0.1/setup.kiv\n";
    kiv::test::writeFile(out / "web-installer.exe", image.bytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <inputs folder>\n");
        return 2;
    }
    const fs::path inputs = argv[1];
    const kiv::test::TempDir work;
    writeKivSeeds(inputs, work.path());
    writeAlzSeeds(inputs / "alz");
    // Reads back a file that writeKivSeeds has just written, so that call must come first.
    writeSfxSeeds(inputs / "sfx", kiv::test::readFile(inputs / "kiv" / "codec1.kiv"));
    return 0;
}
