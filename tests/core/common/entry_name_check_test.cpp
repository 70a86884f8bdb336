/*
 * Holds the rule for entry names to its two forms: checkEntryName, which throws, and
 * isAcceptedEntryName, which returns a bool. The first test fixes the exception and its message;
 * the second runs both functions over one table, so a change to one alone fails.
 */
#include "common/entry_name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "common/errors.h"

namespace kiv {
namespace {

TEST(EntryNameCheck, RefusesWhatCannotBeStoredOrExtractedWithOneMessage) {
    for (const std::string& name : {std::string("a"), std::string("dir/file.txt"), std::string("dir/"),
                                    std::string(kMaxEntryNameLength, 'n')}) {
        EXPECT_NO_THROW(checkEntryName(name)) << name.substr(0, 20);
    }
    // One character past the limit is refused while the limit itself passes above. The message
    // carries the whole name; only the trace is shortened.
    for (const std::string& name :
         {std::string(), std::string(kMaxEntryNameLength + 1, 'n'), std::string("a/../b"),
          std::string("../x"), std::string("/etc/x"), std::string("c:x"), std::string("./a")}) {
        SCOPED_TRACE(name.substr(0, 20));
        try {
            checkEntryName(name);
            ADD_FAILURE() << "accepted";
        } catch (const KivError& error) {
            EXPECT_EQ(std::string(error.what()), "bad entry path: " + name);
        }
    }
    // Malformed UTF-8 surfaces as std::system_error, not as KivError.
    EXPECT_THROW(checkEntryName("bad\xff.txt"), std::system_error);
}

TEST(EntryNameCheck, TheQuestionWithoutAnExceptionGivesTheSameAnswers) {
    const bool windows =
#ifdef _WIN32
        true;
#else
        false;
#endif
    struct Case {
        std::string name;
        bool accepted;
    };
    // The explicit length keeps the NUL inside the name; a plain literal would end there and
    // become the accepted "a". One letter before a colon is refused on every platform, two only on
    // Windows.
    const Case cases[] = {
        {"a", true},           {"dir/file.txt", true}, {std::string(), false},
        {"a/../b", false},     {"bad\xff.txt", false}, {std::string("a\0b", 3), false},
        {"a?b.txt", !windows}, {"con.txt", !windows},  {"b.txt ", !windows},
        {"ab:c", !windows},    {"x:y", false},         {"fine name.txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAcceptedEntryName(c.name), c.accepted) << c.name;
        bool checked = true;
        try {
            // Caught as std::exception, since a refusal may be either of the two types.
            checkEntryName(c.name);
        } catch (const std::exception&) {
            checked = false;
        }
        EXPECT_EQ(checked, c.accepted) << c.name;
    }
}

}  // namespace
}  // namespace kiv
