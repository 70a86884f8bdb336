// Writes the seed inputs of the harnesses: small valid archives and installers from our own writers,
// one folder per reader. Run once by hand when a format changes: make_fuzz_seeds <inputs folder>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/alz/alz_writer.h"
#include "tests/core/sfx/payload_image.h"

namespace {

namespace fs = std::filesystem;
using kiv::test::Bytes;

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

void writeKivSeeds(const fs::path& out, const fs::path& work) {
    kiv::WriteOptions options;
    options.blockSize = 65536;
    options.threads = 1;
    for (const std::uint8_t codec : {0, 1, 2}) {
        options.codec = codec;
        kiv::test::writeFile(out / ("codec" + std::to_string(codec) + ".kiv"), kivArchive(work, options));
    }
    options.codec = 1;
    options.password = "fuzz";
    kiv::test::writeFile(out / "sealed-blocks.kiv", kivArchive(work, options));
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
    writeKivSeeds(inputs / "kiv", work.path());
    writeAlzSeeds(inputs / "alz");
    writeSfxSeeds(inputs / "sfx", kiv::test::readFile(inputs / "kiv" / "codec1.kiv"));
    return 0;
}
