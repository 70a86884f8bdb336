// Runs in a folder of its own: it puts engine files beside its own executable, where any other
// test program of the folder would find them.
#include <gtest/gtest.h>

#include <string>

#include "any/engine_support.h"
#include "common/errors.h"
#include "common/paths.h"
#include "engine/platform.h"
#include "engine_presence.h"
#include "support/files.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLoadFailure = "cannot load 7-Zip engine (7zip.dll): ";

// Removes what the test put beside the program, whatever happens.
class BesideProgram {
  public:
    explicit BesideProgram(const std::string& name) : path_(engine::platform::programFolder() / name) {
        if (fs::exists(path_)) {
            throw std::runtime_error("already beside the test program: " + path_.string());
        }
    }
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

// One sequence, because the engine stays loaded for the rest of the process once it loads.
TEST(EngineLoading, FailsWithTheFixedMessageThenLoadsOnceAnEngineIsBesideTheProgram) {
    ASSERT_FALSE(engine::platform::programFolder().empty());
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
    if (!test::engineExpected()) {
        EXPECT_EQ(loadFailure().rfind(kLoadFailure, 0), 0u);
        GTEST_SKIP() << "no 7-Zip engine to put beside the program (Wine)";
    }
    EXPECT_EQ(enginePath(), engine::platform::engineFallback());
    BesideProgram copy(firstName);
    fs::copy_file(engine::platform::engineFallback(), copy.path());
    EXPECT_EQ(enginePath(), toUtf8Generic(copy.path()));
    const engine::Library& library = loadEngine();
    EXPECT_NE(library.findFormat("7z"), nullptr);
    EXPECT_EQ(&loadEngine(), &library);
}

}  // namespace
}  // namespace kiv::any
