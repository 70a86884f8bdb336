/*
 * Opens a Library straight from a path and checks what its format table says, or which Error it
 * throws. The first test needs the installed engine and reads names, write support, name keeping
 * and signatures from the table. The second passes paths that hold no engine and looks at the
 * message of each failure. Neither test searches for an engine, so both depend only on the path
 * they pass in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/error.h"
#include "engine/library.h"
#include "engine/platform.h"
#include "engine_presence.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::engine {
namespace {

TEST(EngineLibrary, ReadsTheFormatTableOfTheInstalledEngine) {
    KIV_REQUIRE_ENGINE();
    const Library library(test::engineFile());
    for (const char* name : {"zip", "7z", "Rar", "tar", "gzip", "bzip2", "xz", "Iso", "Cab", "wim"}) {
        EXPECT_NE(library.findFormat(name), nullptr) << name;
    }
    EXPECT_EQ(library.format(Format::Zip).name, "zip");
    EXPECT_EQ(library.format(Format::SevenZip).name, "7z");
    EXPECT_TRUE(library.format(Format::Zip).canWrite);
    EXPECT_TRUE(library.format(Format::SevenZip).canWrite);
    EXPECT_FALSE(library.findFormat("Rar")->canWrite);
    EXPECT_TRUE(library.findFormat("gzip")->keepsName);
    EXPECT_FALSE(library.findFormat("zip")->keepsName);
    // The pointers are compared, so both spellings must reach the same table entry, not two equal
    // ones.
    EXPECT_EQ(library.findFormat("ZIP"), library.findFormat("zip"));
    EXPECT_EQ(library.findFormat("no such format"), nullptr);

    const FormatInfo& iso = *library.findFormat("Iso");
    // An ISO 9660 volume descriptor starts at sector 16, and 16 * 2048 is 32768; its type byte
    // comes first, so "CD001" stands at 32769.
    EXPECT_EQ(iso.signatureOffset, 32769u);
    ASSERT_FALSE(iso.signatures.empty());
    EXPECT_EQ(iso.signatures.front(), (std::vector<std::uint8_t>{'C', 'D', '0', '0', '1'}));
    // Several signatures packed in one value come apart.
    EXPECT_GE(library.format(Format::Zip).signatures.size(), 2u);
}

TEST(EngineLibrary, RefusesWhatIsNotAnEngine) {
    test::TempDir dir;
    test::writeFile(dir / "fake.so", std::string("not a shared library"));
    struct Case {
        std::filesystem::path path;
        std::string expected;  // part of the message; empty = the system's own words
    };
    const Case cases[] = {
        {dir / "missing.so", ""},
        {dir / "fake.so", ""},
        {test::libraryThatIsNotAnEngine(), "not a 7-Zip engine: no function CreateObject"},
    };
    for (const Case& c : cases) {
        try {
            const Library library(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()), "") << c.path;
            // find() returns 0 for an empty expected text, so such a case is held only by the line
            // above, which demands some message.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kiv::engine
