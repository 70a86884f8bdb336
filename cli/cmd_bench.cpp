/*
 * Measures how size and speed trade off by compressing the same input once per row of a fixed
 * table. Each pass writes an archive into a staging folder, times it, prints one result line and
 * deletes the archive before the next pass. Only the first target is measured, and the thread
 * count is the one setting taken from the command line.
 */
#include <cstdio>

#include "any/staging_folder.h"
#include "console_text.h"

#include "commands.h"
#include "console_output.h"
#include "interrupt.h"
#include "kiv/writer.h"
#include "platform.h"
#include "usage.h"

namespace kiv::cli {

namespace {

struct BenchRow {
    const char* label;
    std::uint8_t codec;
    std::int32_t level;
    std::uint32_t blockSize;
};

// Block sizes are in bytes: 4194304 is 4 MiB and 16777216 is 16 MiB. The labels are padded to
// equal width.
const BenchRow kRows[] = {
    {"fast  (zstd-3)", 1, 3, 4194304}, {"zstd-9        ", 1, 9, 4194304}, {"max   (lzma-6)", 2, 6, 16777216}};

}  // namespace

int cmdBench(const Cli& cli) {
    if (cli.targets.empty()) {
        printUsage();
        return 1;
    }
    const std::vector<std::filesystem::path> inputs{pathFromWide(cli.targets[0])};
    // A new private folder of its own, so the archive can neither collide with nor be swapped by
    // another user's file in the shared temporary folder.
    const kiv::any::StagingFolder folder("kivrel-bench");
    const auto archive = folder.path() / "kivrel-bench.kiv";
    printOut("%-16s %12s %8s %10s\n", "모드", "크기", "비율", "속도");
    for (const BenchRow& row : kRows) {
        WriteOptions options;
        options.codec = row.codec;
        options.level = row.level;
        options.blockSize = row.blockSize;
        options.threads = cli.threads;
        // Started after the options are filled, so the time covers only the create call.
        const Stopwatch clock;
        // The callback prints no progress, which keeps the table intact; it serves only to let an
        // interrupt end a long pass.
        const WriteResult result =
            create(archive, inputs, options, [](std::uint64_t, std::uint64_t) { throwIfInterrupted(); });
        const double seconds = clock.seconds();
        printOut("%-16s %12s %7.1f%% %7.0f MB/s\n", row.label, formatSize(result.archiveBytes).c_str(),
                 ratioPercent(result.archiveBytes, result.inputBytes), speedMBs(result.inputBytes, seconds));
        // Each pass writes to the same path, so the archive is removed between passes. The error
        // code keeps a failed removal from ending the run.
        std::error_code ignored;
        std::filesystem::remove(archive, ignored);
    }
    return 0;
}

}  // namespace kiv::cli
