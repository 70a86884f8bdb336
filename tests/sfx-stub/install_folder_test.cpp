// The install folder as the engine makes it: failures in the installer's own words with the
// system's reason, and a failed installation taking back exactly the empty folders it made.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <system_error>

#include "common/errors.h"
#include "created_folders.h"
#include "install_engine.h"
#include "installer_file_error.h"
#include "installer_text.h"
#include "tests/sfx-stub/install_fixture.h"
#include "tests/sfx-stub/system_reason.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using namespace kiv::stub;

std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KivError& error) {
        return error.what();
    }
    return "no failure";
}

class InstallFolder : public InstallerTest {
  protected:
    InstallerData load(const fs::path& installer) {
        InstallerData data;
        EXPECT_TRUE(readInstallerFile(installer, data));
        return data;
    }
    std::string installInto(const InstallerData& data, const fs::path& folder) {
        return failureOf([&] { installArchive(data, folder, false, {}, {}); });
    }
    static std::string cannotCreate(const fs::path& folder, DWORD code) {
        return "cannot create install folder \"" + toUtf8(folder.wstring()) + "\" (" +
               toUtf8(systemReason(code)) + ")";
    }
};

TEST_F(InstallFolder, FailuresNameTheFolderAndTheSystemsReason) {
    const InstallerData data = load(buildInstaller(singleFileOptions()));

    const wchar_t drive = unusedDriveLetter();
    ASSERT_NE(drive, 0);
    const fs::path noDrive = std::wstring(1, drive) + L":\\nodrive\\app";
    const DWORD noDriveCode = createFolderFailure(noDrive.parent_path());
    ASSERT_NE(noDriveCode, 0u);
    EXPECT_EQ(installInto(data, noDrive), cannotCreate(noDrive, noDriveCode));

    const fs::path blocker = dir / "blocker";
    const Bytes blocking = textBytes(100);
    writeFile(blocker, blocking);
    const DWORD blockedCode = createFolderFailure(blocker / "app");
    ASSERT_NE(blockedCode, 0u);
    EXPECT_EQ(installInto(data, blocker / "app" / "bin"), cannotCreate(blocker / "app" / "bin", blockedCode));
    EXPECT_EQ(installInto(data, blocker), cannotCreate(blocker, ERROR_FILE_EXISTS));
    EXPECT_EQ(readFile(blocker), blocking);
}

TEST_F(InstallFolder, AFailedInstallRemovesTheFoldersItMadeAndNoOthers) {
    InstallerData data = load(buildInstaller(singleFileOptions()));
    data.archiveOffset += 5;  // the archive no longer opens, after the folders were made
    fs::create_directories(dir / "kept");
    const fs::path folder = dir / "kept" / "new" / "deeper" / "app";
    EXPECT_NE(installInto(data, folder), "no failure");
    EXPECT_TRUE(fs::is_directory(dir / "kept"));
    EXPECT_FALSE(fs::exists(dir / "kept" / "new"));

    // An existing install folder stays, empty or not.
    EXPECT_NE(installInto(data, dir / "kept"), "no failure");
    EXPECT_TRUE(fs::is_directory(dir / "kept"));
}

TEST_F(InstallFolder, OnlyEmptyFoldersAreTakenBack) {
    const fs::path top = dir / "a";
    {
        CreatedFolders folders(top / "b" / "c");
        ASSERT_TRUE(fs::is_directory(top / "b" / "c"));
        writeFile(top / "b" / "left.txt", std::string("left by a partial extraction"));
    }
    EXPECT_FALSE(fs::exists(top / "b" / "c"));
    EXPECT_TRUE(fs::exists(top / "b" / "left.txt"));
    {
        CreatedFolders folders(dir / "x" / "y");
        folders.keep();
    }
    EXPECT_TRUE(fs::is_directory(dir / "x" / "y"));
}

TEST_F(InstallFolder, LongFoldersAreMadeAndTakenBack) {
    fs::path folder = dir.path();
    while (folder.wstring().size() < 400) {
        folder /= std::wstring(60, L'd');
    }
    const fs::path first = dir / std::wstring(60, L'd');
    {
        CreatedFolders folders(folder);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST_F(InstallFolder, FileErrorsOfTheExtractionReadAsTheInstallersOwn) {
    const fs::path path = dir / "app" / "data.bin";
    const auto rethrown = [&](std::error_code code) {
        return failureOf([&] {
            try {
                throw fs::filesystem_error("create_directories", path, code);
            } catch (...) {
                rethrowInInstallerWords();
            }
        });
    };
    const std::string where = "cannot write \"" + toUtf8(path.wstring()) + "\" (";
    EXPECT_EQ(rethrown(std::error_code(ERROR_ACCESS_DENIED, std::system_category())),
              where + toUtf8(systemReason(ERROR_ACCESS_DENIED)) + ")");
    const std::error_code generic(ENOSPC, std::generic_category());
    EXPECT_EQ(rethrown(generic), where + generic.message() + ")");
    // Other failures pass unchanged.
    EXPECT_EQ(failureOf([] {
                  try {
                      throw KivError("integrity check failed (SHA-256 mismatch)");
                  } catch (...) {
                      rethrowInInstallerWords();
                  }
              }),
              "integrity check failed (SHA-256 mismatch)");
}

}  // namespace
}  // namespace kiv::test
