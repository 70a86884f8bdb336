// Names that reach the console through the engine: the character set they are stored in, and the
// way they are written out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/cli/cli_runner.h"
#include "tests/core/engine/engine_presence.h"
#include "tests/core/engine/fixture_writers.h"

namespace kiv {
namespace {

#ifndef _WIN32
// Sets the locale variables of this process, which the program started next inherits, and puts
// back what was there.
class LocaleEnvironment {
  public:
    LocaleEnvironment(const char* lcAll, const char* lang) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_.push_back(old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        set("LC_ALL", lcAll);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"};
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};
#endif

struct LocaleCase {
    const char* what;
    const char* lcAll;  // nullptr = unset
    const char* lang;
};

// Info-ZIP's zip on Linux stores the names in the user's character set without the UTF-8 flag;
// the engine decodes such names by the locale, which the program must take from the user.
TEST(ConsoleNames, ZipNamesWithoutTheUtf8FlagDecodeByTheUsersCharacterSet) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the engine decodes them by the system's code pages";
#else
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "k.zip", test::zipArchive({{"한글/문서.txt", test::Bytes{'x'}}}));
    const LocaleCase cases[] = {
        {"the user's UTF-8 locale", "C.UTF-8", nullptr},
        {"the plain C locale", nullptr, "C"},
        {"no locale at all", nullptr, nullptr},
    };
    for (const LocaleCase& c : cases) {
        LocaleEnvironment environment(c.lcAll, c.lang);
        const auto listed = test::kiv({"l", "k.zip"}, dir.path());
        ASSERT_EQ(listed.status, 0) << c.what << ": " << listed.err;
        EXPECT_NE(listed.out.find("한글/문서.txt"), std::string::npos) << c.what << ":\n" << listed.out;
    }
#endif
}

}  // namespace
}  // namespace kiv
