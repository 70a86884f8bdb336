// The driver's own failures say what failed and why: a program that cannot start, and one that ends
// without showing the installer window.
#include <gtest/gtest.h>

#include "common/paths.h"
#include "installer_fixture.h"

namespace kiv::test {
namespace {

class InstallerDriver : public InstallerWindowTest {
  protected:
    std::string failureOf(const std::filesystem::path& program) {
        try {
            RunningInstaller installer(program, environment());
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "it started and showed its window";
    }
};

TEST_F(InstallerDriver, AProgramThatCannotStartIsNamedWithTheReason) {
    const auto missing = dir / "missing.exe";
    const std::string failure = failureOf(missing);
    EXPECT_NE(failure.find("cannot start the installer " + toUtf8Generic(missing) + ": error 2: "),
              std::string::npos)
        << failure;
}

TEST_F(InstallerDriver, AProgramThatEndsWithoutAWindowIsNamedWithItsExitCode) {
    const auto program = dir / "recorder.exe";
    writeFile(program, markerProgram());
    const std::string failure = failureOf(program);
    EXPECT_NE(failure.find(toUtf8Generic(program) + " showed no window: it ended with exit code 0"),
              std::string::npos)
        << failure;
}

}  // namespace
}  // namespace kiv::test
