// A file that an extraction would replace, in every reader: an entry that fails (damaged data, a
// wrong password, a cancel) leaves it as it was and leaves nothing beside it; only a complete
// entry takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "any/create.h"
#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Four bytes against the 4 MiB of kContent: a truncated, partly written or fully replaced file
// cannot compare equal to it.
const Bytes kOld = {'m', 'i', 'n', 'e'};
// Several blocks, chunks and buffers; large enough that the engine reports progress before the
// entry is complete.
const Bytes kContent = test::randomBytes(4 << 20, 11);
constexpr const char* kPassword = "Secret1";

struct Kind {
    const char* label;
    const char* file;
    bool needsEngine;
    bool takesPassword;  // the test's own ALZ writer encrypts nothing
};
const Kind kKinds[] = {
    {"kiv", "a.kiv", false, true}, {"alz", "a.alz", false, false}, {"zip", "a.zip", true, true}};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Kind. Without it the struct would be shown as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.label;
}

class ReaderOverwrite : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam().needsEngine) {
            KIV_REQUIRE_ENGINE();
        }
        // Only the create branch of archive() reads this file; the fixture writers for alz and
        // plain zip take kContent from memory.
        test::writeFile(dir / "src" / "a.bin", kContent);
    }

    // An archive holding a.bin, stored so that its bytes can be found and damaged.
    fs::path archive(const std::string& password = "") {
        // Plain and locked archives share a file name, so they go to separate folders and cannot
        // overwrite one another.
        const fs::path path = dir / (password.empty() ? "plain" : "locked") / GetParam().file;
        fs::create_directories(path.parent_path());
        const std::string kind = GetParam().label;
        if (kind == "alz") {
            test::writeFile(path, test::alzArchive({{"a.bin", kContent}}));
        } else if (kind == "zip" && password.empty()) {
            test::writeFile(path, test::zipArchive({{"a.bin", kContent}}));
        } else {
            // Reached for kiv with or without a password and for zip with one. With blocks of
            // 65536 bytes the 4194304 bytes of content amount to 64 blocks, so a failure or a
            // cancel can come with many blocks still to go.
            CreateOptions options;
            options.password = password;
            options.level = 0;
            options.codec = 0;
            options.blockSize = 65536;
            create(path, {dir / "src" / "a.bin"}, options, {});
        }
        return path;
    }

    // Flips bits in the middle of the stored content, at 2097152 bytes from its start. The first
    // half stays intact, so a reader can have produced plenty of output before it meets the
    // damage, which is when a half-written file could be left behind.
    fs::path damagedArchive() {
        const fs::path path = archive();
        Bytes bytes = test::readFile(path);
        // The content is random, so its first 64 bytes are enough to find where it begins; a match
        // elsewhere by chance is out of the question.
        const auto found = std::search(bytes.begin(), bytes.end(), kContent.begin(), kContent.begin() + 64);
        EXPECT_NE(found, bytes.end()) << "the content is not stored as it is";
        // XOR with a nonzero value always changes the byte, whatever it was.
        found[kContent.size() / 2] ^= 0x55;
        test::writeFile(path, bytes);
        return path;
    }

    // A destination where a.bin already stands; selected: only that entry is named.
    fs::path destination(const std::string& name) {
        // Each run gets a folder of its own, so what one extraction leaves cannot hide or cause a
        // failure in the next.
        const fs::path out = dir / name;
        test::writeFile(out / "a.bin", kOld);
        return out;
    }

    // Both ways of extracting must keep the same promise, so the tests run through here once with
    // selected false and once with it true.
    static void extract(Reader& reader, bool selected, const fs::path& out, const ProgressFn& progress) {
        if (selected) {
            reader.extractEntries({"a.bin"}, out, progress);
        } else {
            reader.extractAll(out, progress);
        }
    }

    static void expectOldFileAlone(const fs::path& out) {
        EXPECT_EQ(test::readFile(out / "a.bin"), kOld) << "the file that was there is lost";
        // The whole listing is compared, so a temporary file with whatever name shows up here,
        // even though the old file is unharmed.
        EXPECT_EQ(test::listTree(out), std::set<std::string>{"a.bin"}) << "something was left beside it";
    }

    test::TempDir dir;
};

TEST_P(ReaderOverwrite, ADamagedEntryLeavesTheFileItWouldHaveReplaced) {
    // The reader is built outside EXPECT_THROW, so opening the damaged archive has to succeed and
    // the error must come from the extraction. The same reader serves both passes, so it also has
    // to remain usable after a failure.
    Reader reader(damagedArchive(), "", 1);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "all");
        const fs::path out = destination(selected ? "some" : "all");
        EXPECT_THROW(extract(reader, selected, out, {}), KivError);
        expectOldFileAlone(out);
    }
}

TEST_P(ReaderOverwrite, ACancelInTheMiddleOfAnEntryLeavesTheFileItWouldHaveReplaced) {
    Reader reader(archive(), "", 1);
    // A report of 0 bytes is let through and the first one above 0 throws. Canceling at 0 could
    // stop the extraction before the entry is begun, and the test would then prove nothing about
    // partial output.
    const ProgressFn cancelOnceStarted = [](std::uint64_t done, std::uint64_t) {
        if (done > 0) {
            throw Canceled();
        }
    };
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "all");
        const fs::path out = destination(selected ? "some" : "all");
        // The exception thrown inside the callback has to reach the caller as Canceled, not
        // wrapped in or replaced by another error.
        EXPECT_THROW(extract(reader, selected, out, cancelOnceStarted), Canceled);
        expectOldFileAlone(out);
    }
}

TEST_P(ReaderOverwrite, AWrongPasswordLeavesTheFileItWouldHaveReplaced) {
    if (!GetParam().takesPassword) {
        GTEST_SKIP() << "no encrypted fixture of this kind";
    }
    const fs::path locked = archive(kPassword);
    // Opening with the wrong password must work, since this line is not guarded; BadPassword is
    // due only when content is extracted.
    Reader reader(locked, "wrong", 1);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "all");
        const fs::path out = destination(selected ? "some" : "all");
        EXPECT_THROW(extract(reader, selected, out, {}), BadPassword);
        expectOldFileAlone(out);
    }
    // The same archive with the right password is the control: it shows that the failures above
    // came from the password and not from a bad fixture.
    Reader right(locked, kPassword, 1);
    const fs::path out = destination("right");
    right.extractAll(out, {});
    EXPECT_EQ(test::readFile(out / "a.bin"), kContent);
}

// Counterpart of the failure tests: a reader that never replaced an existing file would pass
// those, but not this one. The listing also shows that nothing temporary remains after success.
TEST_P(ReaderOverwrite, ACompleteEntryReplacesTheFile) {
    Reader reader(archive(), "", 1);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "all");
        const fs::path out = destination(selected ? "some" : "all");
        extract(reader, selected, out, {});
        EXPECT_EQ(test::readFile(out / "a.bin"), kContent);
        EXPECT_EQ(test::listTree(out), std::set<std::string>{"a.bin"});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderOverwrite, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                             return std::string(kind.param.label);
                         });

}  // namespace
}  // namespace kiv::any
