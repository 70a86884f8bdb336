// The console program on a solid RAR 5 archive: on Windows this runs kiv.exe.
#include <gtest/gtest.h>

#include "support/run_process.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/rar/rar_samples.h"

namespace kiv::test {
namespace {

// Runs the console program as a child process and judges it by its exit status, its output and its
// error text. One test lists and extracts a solid archive and compares the extracted tree with
// bsdtar's; the other demands a failing status and a particular message for two encrypted
// archives.
TEST(RarProgram, ExtractsASolidRarFiveArchive) {
    TempDir dir;
    const char* sample = "test_read_format_rar5_solid.rar";
    const ProcessResult listed = runProcess(KIV_PROGRAM, {"l", rarSample(sample).string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("test6.bin"), std::string::npos) << listed.out;
    const ProcessResult result =
        runProcess(KIV_PROGRAM, {"x", rarSample(sample).string(), "-o", (dir / "out").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(snapshot(dir / "out"), bsdtarSnapshot(sample));
}

TEST(RarProgram, TheTwoFalseSuccessesEndInAnError) {
    TempDir dir;
    const ProcessResult wrong = runProcess(
        KIV_PROGRAM, {"l", "-p", "wrong", rarSample("test_read_format_rar_encryption_header.rar").string()});
    EXPECT_NE(wrong.status, 0) << wrong.out;
    // The status alone would also be non-zero for an unrelated failure, such as a sample that
    // cannot be found, so the text is checked too.
    EXPECT_NE(wrong.err.find("wrong password or corrupted data"), std::string::npos) << wrong.err;
    const ProcessResult encrypted = runProcess(
        KIV_PROGRAM,
        {"x", rarSample("test_read_format_rar_encryption_data.rar").string(), "-o", (dir / "e").string()});
    EXPECT_NE(encrypted.status, 0);
    EXPECT_NE(encrypted.err.find("encrypted RAR archives are not supported"), std::string::npos)
        << encrypted.err;
}

}  // namespace
}  // namespace kiv::test
