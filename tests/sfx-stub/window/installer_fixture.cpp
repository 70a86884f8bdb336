/*
 * Makes what the window tests feed to an installer, from BMP pictures assembled byte by byte to
 * archives, assets and the setup program itself. Archives and assets are on disk by the time their
 * paths are returned, so the paths can go straight into the options for build(). The constructor
 * creates the folder that environment() names as TEMP and TMP, so it is there before an installer
 * starts.
 */
#include "installer_fixture.h"

#include "kiv/writer.h"
#include "sfx/build_sfx.h"

namespace kiv::test {

namespace {

// Lowest byte first, as BMP headers require: the value 0x1234 in 2 bytes is written as 34 12.
void putLE(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

Bytes bmpPicture(int width, int height, Rgb (*colour)(int x, int y, int width)) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16,
    // while a width of 64 needs 192 and gets no padding.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    Bytes out = {'B', 'M'};
    // The pixels follow a 14-byte file header and a 40-byte info header, so they start at offset
    // 54.
    putLE(out, 54 + imageBytes, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, static_cast<std::uint32_t>(width), 4);
    putLE(out, static_cast<std::uint32_t>(height), 4);  // bottom row first
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, 0, 4);
    putLE(out, imageBytes, 4);
    putLE(out, 2835, 4);
    putLE(out, 2835, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y, width);
            out.push_back(static_cast<std::uint8_t>(c.b));
            out.push_back(static_cast<std::uint8_t>(c.g));
            out.push_back(static_cast<std::uint8_t>(c.r));
        }
        out.resize(out.size() + static_cast<std::size_t>(rowBytes - width * 3), 0);
    }
    return out;
}

Bytes solidPicture(Rgb colour) {
    // bmpPicture takes a plain function pointer, which a capturing lambda cannot become. The
    // colour therefore passes through a static variable, set anew on each call and separate for
    // each thread.
    static thread_local Rgb chosen;
    chosen = colour;
    return bmpPicture(64, 24, [](int, int, int) { return chosen; });
}

InstallerWindowTest::InstallerWindowTest() {
    std::filesystem::create_directories(tempFolder());
}

std::filesystem::path InstallerWindowTest::makeArchive(const std::map<std::string, Bytes>& files,
                                                       const std::string& name) {
    const auto folder = dir / ("payload-" + name);
    std::vector<std::filesystem::path> inputs;
    for (const auto& [file, content] : files) {
        writeFile(folder / file, content);
        inputs.push_back(folder / file);
    }
    WriteOptions options;
    options.codec = 0;
    options.threads = 2;
    const auto archive = dir / name;
    create(archive, inputs, options, {});
    return archive;
}

Bytes InstallerWindowTest::markerProgram() {
    return readFile(KIV_RAN_MARKER);
}

std::filesystem::path InstallerWindowTest::asset(const std::string& name, const Bytes& content) {
    const auto path = dir / "assets" / name;
    writeFile(path, content);
    return path;
}

std::filesystem::path InstallerWindowTest::build(SfxBuildOptions options, const std::string& name) {
    // Replaces any stub the caller had set; `options` is a copy, so the caller's own object stays
    // unchanged.
    options.stub = KIV_SFX_STUB;
    const auto output = dir / name;
    buildSfx(output, options, {});
    return output;
}

std::map<std::wstring, std::wstring> InstallerWindowTest::environment() const {
    return {{L"TEMP", tempFolder().wstring()}, {L"TMP", tempFolder().wstring()}};
}

}  // namespace kiv::test
