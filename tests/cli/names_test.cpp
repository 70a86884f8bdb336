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

// Control characters in names are the archive's data: the console gets them escaped, so that an
// archive cannot clear the screen, set the window title or hide lines; the names on disk stay.
TEST(ConsoleNames, ControlCharactersOfNamesAreEscaped) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    const struct {
        std::string stored;
        std::string shown;
    } names[] = {
        {"a\x1b]0;title\x07.txt", "a\\x1b]0;title\\x07.txt"},
        {"b\rhidden.txt", "b\\x0dhidden.txt"},
        {"c\xc2\x9b"
         "2J.txt",
         "c\\u009b2J.txt"},
        {"d\x7f.txt", "d\\x7f.txt"},
        {"e\x1b[2J", "e\\x1b[2J"},
    };
    std::vector<test::TarMember> members;
    for (const auto& name : names) {
        members.push_back({name.stored, test::Bytes{'x'}, test::TarType::File, ""});
    }
    members.back().type = test::TarType::Directory;
    members.back().content.clear();
    test::writeFile(dir / "c.tar", test::tarArchive(members));
    const auto listed = test::kiv({"l", "c.tar"}, dir.path());
    ASSERT_EQ(listed.status, 0) << listed.err;
    for (const auto& name : names) {
        EXPECT_NE(listed.out.find(name.shown), std::string::npos) << name.shown << " in\n" << listed.out;
    }
    for (const char c : listed.out) {
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            << "a raw control character " << int(c) << " in the listing";
    }
    EXPECT_EQ(listed.out.find("\xc2\x9b"), std::string::npos);
#ifndef _WIN32
    const auto extracted = test::kiv({"x", "c.tar", "-o", "out"}, dir.path());
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    for (const auto& name : names) {
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / name.stored)) << name.shown;
    }
#endif

    // Messages that echo a name.
    test::writeFile(dir / "u.tar",
                    test::tarArchive({{"../\x1b[2J.txt", test::Bytes{'x'}, test::TarType::File, ""}}));
    const auto refused = test::kiv({"x", "u.tar", "-o", "out"}, dir.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("unsafe entry path: ../\\x1b[2J.txt"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\x1b'), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace kiv
