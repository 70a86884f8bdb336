// What the window tests share: a private folder, installers built by the real builder from the
// real stub, pictures made on the spot, and the environment that keeps each installer's temporary
// files inside the test's folder. Windows only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "installer_driver.h"
#include "sfx/sfx_build_options.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "window/control_ids.h"  // the ids of the window's controls

namespace kiv::test {

inline const std::wstring kStatusDone = L"설치가 완료되었습니다.";

// A 24-bit BMP file of width x height whose pixel (x, y) has colour(x, y).
Bytes bmpPicture(int width, int height, Rgb (*colour)(int x, int y, int width));
Bytes solidPicture(Rgb colour);  // 64 x 24

class InstallerWindowTest : public testing::Test {
  protected:
    InstallerWindowTest();

    // An archive of the named files (name to content), stored without compression.
    std::filesystem::path makeArchive(const std::map<std::string, Bytes>& files,
                                      const std::string& name = "app.kiv");
    // The marker program's bytes: an installed program that records that it ran.
    static Bytes markerProgram();
    // A file beside the test folder's other inputs, for backgrounds, videos and licences.
    std::filesystem::path asset(const std::string& name, const Bytes& content);
    std::filesystem::path asset(const std::string& name, const std::string& text) {
        return asset(name, Bytes(text.begin(), text.end()));
    }
    // Builds "<name>" from the real stub with these options; the archive stays as given.
    std::filesystem::path build(SfxBuildOptions options, const std::string& name = "setup.exe");

    // TEMP and TMP of the installers, a folder of the test's own.
    std::map<std::wstring, std::wstring> environment() const;
    std::filesystem::path tempFolder() const { return dir / "temp"; }

    TempDir dir;
};

}  // namespace kiv::test
