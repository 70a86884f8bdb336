// What an extraction leaves when it fails, and that it never writes through a link that stands
// in the destination; opening costs that a damaged header cannot inflate.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "test_links.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Used both for writing the archive and for finding the byte to damage, so the two stay in step.
constexpr std::uint32_t kBlock = 65536;

// Extracts the whole archive (selected = false) or the named entries.
void extract(const Reader& reader, bool selected, const std::vector<std::string>& names,
             const fs::path& out) {
    // The names matter only for a selection; extractAll ignores them.
    if (selected) {
        reader.extractEntries(names, out, {});
    } else {
        reader.extractAll(out, {});
    }
}

TEST(ExtractLeftovers, ADamagedBlockRemovesTheFileItWasWriting) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "a.bin", test::randomBytes(1000, 3));
    test::writeFile(dir / "in" / "big.bin", test::randomBytes(5 * kBlock, 4));
    WriteOptions options;
    // Stored blocks keep their raw size, which lets the test work out where a block lies in the
    // file.
    options.codec = 0;
    options.blockSize = kBlock;
    create(dir / "a.kiv", {dir / "in" / "a.bin", dir / "in" / "big.bin"}, options, {});
    Bytes archive = test::readFile(dir / "a.kiv");
    // Past the 40 bytes of the header and three full blocks: 40 + 196608 + 10 = 196658.
    archive.at(40 + 3 * kBlock + 10) ^= 0xFF;  // inside block 3, which holds part of big.bin
    test::writeFile(dir / "a.kiv", archive);
    for (const unsigned threads : {1u, 4u}) {
        ReadOptions read;
        read.threads = threads;
        // Opened outside the try block: the damage lies in block data, so opening must succeed and
        // the error has to come from the extraction.
        const Reader reader(dir / "a.kiv", read);
        for (const bool selected : {false, true}) {
            // Each combination gets its own folder (out1a, out1s, out4a, out4s), so a file left by
            // one run cannot be taken for the result of another.
            const fs::path out = dir / ("out" + std::to_string(threads) + (selected ? "s" : "a"));
            try {
                extract(reader, selected, {"a.bin", "big.bin"}, out);
                ADD_FAILURE() << "damage went unnoticed";
            } catch (const Corrupted& e) {
                EXPECT_STREQ(e.what(), "corrupted archive: block checksum mismatch");
            }
            // With several workers the damage may be found before a.bin is written; written, it stays.
            if (threads == 1 || fs::exists(out / "a.bin")) {
                EXPECT_EQ(test::readFile(out / "a.bin"), test::randomBytes(1000, 3))
                    << "a completed file stays";
            }
            EXPECT_FALSE(fs::exists(out / "big.bin")) << "no cut-short file under the entry's name";
        }
    }
}

TEST(ExtractLeftovers, AFlippedKdfCostIsRefusedBeforeAnyDerivation) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "a.txt", std::string("secret"));
    WriteOptions options;
    options.password = "pw";
    // With the index encrypted, the key is needed just to open the archive, so the constructor
    // alone must throw.
    options.encryptIndex = true;
    create(dir / "h.kiv", {dir / "in"}, options, {});
    const Bytes original = test::readFile(dir / "h.kiv");
    // The header holds the KDF passes at bytes 16-19 and the memory in KiB at 20-23.
    const struct {
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {{16, 9}, {16, 64}, {20, 1048577}, {20, 4194304}};
    for (const auto& c : cases) {
        // Starts from the intact bytes each time, so one field is wrong per case.
        Bytes image = original;
        for (int i = 0; i < 4; ++i) {
            // Low byte first: 1048577 is 0x00100001 and is written as 01 00 10 00.
            image[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        }
        test::writeFile(dir / "x.kiv", image);
        ReadOptions read;
        // The right password, so the changed cost is the only reason to refuse.
        read.password = "pw";
        try {
            Reader reader(dir / "x.kiv", read);
            ADD_FAILURE() << c.offset << " = " << c.value << " opened";
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), "corrupted archive: bad KDF parameters");
        }
    }
}

// Links in the destination: made by whoever could write there before the extraction ran.
class ExtractThroughLinks : public ::testing::Test {
  protected:
    // The archive holds a 16-byte file and an empty one under tree. The two victims lie outside
    // every destination, where links will point at them.
    void SetUp() override {
        test::writeFile(dir / "src" / "tree" / "readonly.txt", std::string("from the archive"));
        test::writeFile(dir / "src" / "tree" / "empty", Bytes{});
        create(dir / "a.kiv", {dir / "src" / "tree"}, {}, {});
        test::writeFile(dir / "elsewhere" / "victim.txt", std::string("victim"));
        test::writeFile(dir / "elsewhere" / "victim2.txt", std::string("victim2"));
    }

    // False (and the test skips) where the system lets no link be made.
    bool link(const fs::path& target, const fs::path& at) {
        links.links.push_back(at);
        return test::makeLink(target, at);
    }

    void expectVictimsUntouched() {
        EXPECT_EQ(test::readFile(dir / "elsewhere" / "victim.txt"), Bytes({'v', 'i', 'c', 't', 'i', 'm'}));
        // Seven bytes are the length of "victim2"; opening it for writing through the link would
        // have cut it to 0.
        EXPECT_EQ(test::readFile(dir / "elsewhere" / "victim2.txt").size(), 7u);
        // Still two entries: nothing was created in the folder behind a link and nothing was
        // removed from it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), fs::directory_iterator()), 2);
    }

    test::TempDir dir;
    // Members are destroyed in reverse order, so this must stay declared after dir for the links
    // to go first.
    test::LinksRemoved links;  // before the folder
};

TEST_F(ExtractThroughLinks, ALinkWhereAFileGoesIsReplacedByTheFile) {
    for (const bool selected : {false, true}) {
        const fs::path out = dir / (selected ? "sel" : "all");
        // The empty file has a link of its own because it has no data to write, and yet the link
        // must give way to a real file.
        if (!link(dir / "elsewhere" / "victim.txt", out / "tree" / "readonly.txt") ||
            !link(dir / "elsewhere" / "victim2.txt", out / "tree" / "empty")) {
            GTEST_SKIP() << "no links here";
        }
        // No entry has this name. The link stands beside the extracted files to show that the
        // folder behind it is left alone.
        ASSERT_TRUE(link(dir / "elsewhere", out / "tree" / "dirlink"));
        extract(Reader(dir / "a.kiv", {}), selected, {"tree/readonly.txt", "tree/empty"}, out);
        expectVictimsUntouched();
        EXPECT_FALSE(test::isLink(out / "tree" / "readonly.txt"));
        // The archived text has 16 bytes and the victim's 6, so the size tells which one is there.
        EXPECT_EQ(test::readFile(out / "tree" / "readonly.txt").size(), 16u);
        EXPECT_FALSE(test::isLink(out / "tree" / "empty"));
        EXPECT_EQ(fs::file_size(out / "tree" / "empty"), 0u);
    }
}

TEST_F(ExtractThroughLinks, ALinkWhereAFolderIsExpectedIsRefused) {
    struct Case {
        bool selected;
        std::vector<std::string> names;
        const char* message;
    };
    // A link in the place of a file is replaced, but one in the place of a folder on the way stops
    // the extraction. In the last case the link is still at tree, while the message names the
    // selected entry.
    const Case cases[] = {
        {false, {}, "cannot extract through a link: tree"},
        {true, {"tree"}, "cannot extract through a link: tree"},
        {true, {"tree/readonly.txt"}, "cannot extract through a link: tree/readonly.txt"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path out = dir / ("out" + std::to_string(n++));
        if (!link(dir / "elsewhere", out / "tree")) {
            GTEST_SKIP() << "no links here";
        }
        try {
            extract(Reader(dir / "a.kiv", {}), c.selected, c.names, out);
            ADD_FAILURE() << "wrote through the link";
        } catch (const Corrupted&) {
            // Corrupted has a handler of its own because the archive is intact: the destination is
            // to blame, and the error must not say otherwise.
            ADD_FAILURE() << "the archive is not at fault";
        } catch (const KivError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Checked after the refusal too, since the error alone does not prove that nothing was
        // written before it.
        expectVictimsUntouched();
    }
}

}  // namespace
}  // namespace kiv
