// Runs in a folder of its own: it puts engine files beside its own executable, where any other
// test program of the folder would find them.
#include <gtest/gtest.h>

#include <string>

#include "any/engine_support.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/program_file.h"
#include "engine/platform.h"
#include "engine_presence.h"
#include "support/files.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLoadFailure = "cannot load 7-Zip engine (7zip.dll): ";

// Removes what the test put beside the program, whatever happens. Windows cannot remove a library
// that is loaded, so the engine's copy stays until the next run, which removes it first (nothing else
// puts files into this program's folder).
class BesideProgram {
  public:
    explicit BesideProgram(const std::string& name) : path_(programFolder() / name) { fs::remove(path_); }
    ~BesideProgram() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    BesideProgram(const BesideProgram&) = delete;
    BesideProgram& operator=(const BesideProgram&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string loadFailure() {
    try {
        loadEngine();
    } catch (const KivError& error) {
        return error.what();
    }
    return "";
}

#ifdef _WIN32
// Runs in `folder` with it first on PATH, as a user does who opens a downloaded folder.
class InFolderAndOnPath {
  public:
    explicit InFolderAndOnPath(const fs::path& folder) : folder_(fs::current_path()) {
        wchar_t buffer[32768];
        const DWORD length = GetEnvironmentVariableW(L"PATH", buffer, 32768);
        path_.assign(buffer, length < 32768 ? length : 0);
        SetEnvironmentVariableW(L"PATH", (folder.wstring() + L";" + path_).c_str());
        fs::current_path(folder);
    }
    ~InFolderAndOnPath() {
        std::error_code ignored;
        fs::current_path(folder_, ignored);
        SetEnvironmentVariableW(L"PATH", path_.c_str());
    }
    InFolderAndOnPath(const InFolderAndOnPath&) = delete;
    InFolderAndOnPath& operator=(const InFolderAndOnPath&) = delete;

  private:
    fs::path folder_;
    std::wstring path_;
};

// An engine in the current folder or on PATH is not one the user chose for the program.
void expectPlantedEnginesIgnored() {
    test::TempDir planted;
    for (const std::string& name : engine::platform::engineNamesBesideProgram()) {
        fs::copy_file(test::engineFile(), planted / name);
    }
    InFolderAndOnPath inside(planted.path());
    EXPECT_EQ(enginePath(), engine::platform::engineFallback());
    EXPECT_EQ(loadFailure().rfind(kLoadFailure, 0), 0u);
}
#else
// The fallback is an absolute path: nothing is looked up.
void expectPlantedEnginesIgnored() {
    EXPECT_TRUE(fs::path(engine::platform::engineFallback()).is_absolute());
}
#endif

// One sequence, because the engine stays loaded for the rest of the process once it loads.
TEST(EngineLoading, FailsWithTheFixedMessageThenLoadsOnceAnEngineIsBesideTheProgram) {
    ASSERT_FALSE(programFolder().empty());
    const std::string firstName = engine::platform::engineNamesBesideProgram().front();
    {
        BesideProgram broken(firstName);
        test::writeFile(broken.path(), std::string("this is no engine"));
        EXPECT_EQ(enginePath(), toUtf8Generic(broken.path()));
        const std::string message = loadFailure();
        EXPECT_EQ(message.rfind(kLoadFailure, 0), 0u) << message;
        EXPECT_GT(message.size(), std::string(kLoadFailure).size());
        // Tried again on the next call, not remembered.
        EXPECT_EQ(loadFailure().rfind(kLoadFailure, 0), 0u);
    }
    expectPlantedEnginesIgnored();
    EXPECT_EQ(enginePath(), engine::platform::engineFallback());
    BesideProgram copy(firstName);
    fs::copy_file(test::engineFile(), copy.path());
    EXPECT_EQ(enginePath(), toUtf8Generic(copy.path()));
    const engine::Library& library = loadEngine();
    EXPECT_NE(library.findFormat("7z"), nullptr);
    EXPECT_EQ(&loadEngine(), &library);
}

}  // namespace
}  // namespace kiv::any
