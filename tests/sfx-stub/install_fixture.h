// What the installer tests share: a source tree with nested, empty, Korean-named and multi-block
// files, archives made from it by the real writer, installers made by the real builder from the
// stub that the build produced, and a private temporary folder for the installer's own files.
// Windows only.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/paths.h"
#include "kiv/writer.h"
#include "sfx/build_sfx.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/sfx-stub/installer_runner.h"

namespace kiv::test {

inline std::filesystem::path stubProgram() {
    return std::filesystem::path(KIV_SFX_STUB);
}

class InstallerTest : public testing::Test {
  protected:
    InstallerTest() {
        std::filesystem::create_directories(tempFolder());
        temp_ = std::make_unique<ScopedEnvironment>(L"TEMP", tempFolder().wstring());
        tmp_ = std::make_unique<ScopedEnvironment>(L"TMP", tempFolder().wstring());
        writeFile(source() / "readme.txt", std::string("read me\r\n"));
        writeFile(source() / "bin" / "game.exe", randomBytes(300000, 3));
        writeFile(source() / u8"데이터" / u8"세이브 1.dat", randomBytes(3 * 1048576 + 17, 4));
        writeFile(source() / "empty.txt", Bytes{});
        writeFile(source() / "deep" / "a" / "b" / "c.txt", textBytes(5000));
        std::filesystem::create_directories(source() / "empty folder");
    }

    // The installer's %TEMP%: its downloads and its error log.
    std::filesystem::path tempFolder() const { return dir / "temp"; }
    std::filesystem::path source() const { return dir / "payload"; }
    std::filesystem::path errorLogPath() const { return tempFolder() / "kiv-sfx-error.log"; }
    std::string errorLog() const {
        const Bytes bytes = readFile(errorLogPath());
        return std::string(bytes.begin(), bytes.end());
    }

    // A .kiv archive of the source folder (entries "payload/...") in 1 MiB blocks.
    std::filesystem::path makeArchive(const std::string& name = "game.kiv", WriteOptions options = {}) {
        options.blockSize = 1048576;
        const auto archive = dir / name;
        create(archive, {source()}, options, {});
        return archive;
    }

    SfxBuildOptions singleFileOptions() {
        SfxBuildOptions options;
        options.archive = makeArchive();
        options.stub = stubProgram();
        options.name = "Game";
        return options;
    }

    std::filesystem::path buildInstaller(const SfxBuildOptions& options,
                                         const std::string& name = "setup.exe") {
        const auto installer = dir / name;
        buildSfx(installer, options, {});
        return installer;
    }

    // The installed tree equals the source, file for file.
    void expectInstalled(const std::filesystem::path& folder) const {
        ASSERT_TRUE(std::filesystem::is_directory(folder / "payload")) << folder.string();
        EXPECT_EQ(snapshot(folder / "payload"), snapshot(source()));
    }

    TempDir dir;

  private:
    std::unique_ptr<ScopedEnvironment> temp_;
    std::unique_ptr<ScopedEnvironment> tmp_;
};

}  // namespace kiv::test
