/*
 * Opens and extracts archives made by command line tools, with a missing, a wrong and the right
 * password, and checks that the first two end in BadPassword. The fixture writes a sample tree to
 * "src", and make runs a tool inside it, so a command's "../h.7z" lands in the temporary folder
 * where the returned path points. When the names are encrypted the constructor has to fail; when
 * only the content is, opening works and extraction fails. Results are compared with the files in
 * "src".
 */
#include <gtest/gtest.h>

#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "sample_tree.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

// The commands below spell the same password out in their arguments, so a change here has to be
// made there too.
constexpr const char* kPassword = "Secret1";

class UniformReaderPasswords : public ::testing::Test {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeSampleTree(dir / "src");
    }
    // The archive name is not handed to the tool: it must match the output path in the command, or
    // the returned path leads nowhere.
    fs::path make(const std::string& archive, std::vector<std::string> command) {
        test::runTool(dir / "src", command);
        return dir / archive;
    }
    test::TempDir dir;
};

// Passes only for BadPassword with "password" in its message. The handler for std::exception comes
// second and turns other errors into a labelled failure, so the checks that follow still run.
void expectBadPassword(const std::function<void()>& action, const std::string& label) {
    try {
        action();
        ADD_FAILURE() << label << ": no error";
    } catch (const BadPassword& error) {
        EXPECT_NE(std::string(error.what()).find("password"), std::string::npos) << label;
    } catch (const std::exception& error) {
        ADD_FAILURE() << label << ": " << error.what();
    }
}

TEST_F(UniformReaderPasswords, EncryptedNamesNeedTheRightPasswordToOpen) {
    const fs::path archive =
        make("h.7z", {"7z", "a", "-bd", "-pSecret1", "-mhe=on", "../h.7z", "a.txt", "docs"});
    // The reader is local to the lambda, so construction alone is tested here; nothing is
    // extracted.
    expectBadPassword([&] { Reader reader(archive, "", 0); }, "no password");
    expectBadPassword([&] { Reader reader(archive, "wrong", 0); }, "wrong password");
    Reader reader(archive, kPassword, 0);
    EXPECT_TRUE(reader.summary().encrypted);
    EXPECT_EQ(reader.entries().size(), 5u);
}

TEST_F(UniformReaderPasswords, EncryptedContentNeedsTheRightPasswordToExtract) {
    struct Case {
        const char* label;
        std::string archive;
        std::vector<std::string> command;
    };
    // None of these commands encrypts the names, unlike "-mhe=on" above, so the archives can be
    // listed without a password.
    const Case cases[] = {
        {"7z", "c.7z", {"7z", "a", "-bd", "-pSecret1", "../c.7z", "a.txt", "docs"}},
        {"zip with the traditional cipher",
         "z.zip",
         {"zip", "-qr", "-P", "Secret1", "../z.zip", "a.txt", "docs"}},
        {"zip with AES",
         "aes.zip",
         {"7z", "a", "-bd", "-tzip", "-pSecret1", "-mem=AES256", "../aes.zip", "a.txt", "docs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path archive = make(c.archive, c.command);
        for (const std::string password : {"", "wrong"}) {
            // Built outside expectBadPassword: opening and the encrypted flag have to work even
            // with a missing or wrong password.
            Reader reader(archive, password, 0);
            EXPECT_TRUE(reader.summary().encrypted);
            // Both output folders are shared by all cases and both passwords, so the check below
            // looks at whatever has gathered in them so far.
            expectBadPassword([&] { reader.extractAll(dir / "out-all", {}); },
                              "all, password '" + password + "'");
            expectBadPassword([&] { reader.extractEntries({"docs/b.bin"}, dir / "out-some", {}); },
                              "selected, password '" + password + "'");
            // What a missing or wrong password gave is not the content: a file that stays is one
            // that needed no password (the empty one), whole and right.
            for (const char* out : {"out-all", "out-some"}) {
                // A failed extraction need not have created its folder, and a missing one is as
                // good as an empty one.
                if (fs::exists(dir / out)) {
                    for (const auto& [name, content] : test::readTree(dir / out)) {
                        EXPECT_EQ(content, test::readFile(dir / "src" / name)) << out << "/" << name;
                    }
                }
            }
        }
        Reader reader(archive, kPassword, 0);
        // A fresh folder per archive, such as "out-c.7z", keeps leftovers of the failed runs from
        // passing as results of this one.
        const fs::path out = dir / ("out-" + c.archive);
        reader.extractAll(out, {});
        EXPECT_EQ(test::readFile(out / "docs" / "b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
        EXPECT_EQ(test::readFile(out / "a.txt"), test::readFile(dir / "src" / "a.txt"));
    }
}

}  // namespace
}  // namespace kiv::any
