/*
 * Tries checkEntryName with good and bad names: it returns quietly or throws a KivError that
 * repeats the whole name.
 */
#include "common/entry_name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "common/errors.h"

namespace kiv {
namespace {

TEST(EntryNameCheck, RefusesWhatCannotBeStoredOrExtractedWithOneMessage) {
    // The longest allowed length passes here and one character more is refused below, which pins
    // the limit from both sides.
    for (const std::string& name : {std::string("a"), std::string("dir/file.txt"), std::string("dir/"),
                                    std::string(kMaxEntryNameLength, 'n')}) {
        EXPECT_NO_THROW(checkEntryName(name)) << name.substr(0, 20);
    }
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
    // The byte 0xff never occurs in UTF-8, and this failure has another type than a bad path.
    EXPECT_THROW(checkEntryName("bad\xff.txt"), std::system_error);
}

}  // namespace
}  // namespace kiv
