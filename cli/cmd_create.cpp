/*
 * Creates an archive from the command line and reports the file count, sizes, ratio and speed.
 * makeCreateOptions translates the parsed options into those of the archive library, with the mode
 * choosing codec and block size together. cmdCreate then runs the creation with a progress display
 * and prints the summary from its result.
 */
#include <cstdio>

#include "commands.h"
#include "common/errors.h"
#include "console_output.h"
#include "console_text.h"
#include "platform.h"
#include "usage.h"

namespace kiv::cli {

namespace {

struct ModeRow {
    const char* mode;
    std::uint8_t codec;
    std::uint32_t blockSize;
};

// The default mode of Cli, "fast", must stay in this table, or a run without -m would end in the
// unknown-mode error.
const ModeRow kModes[] = {{"max", 2, 16777216}, {"store", 0, 4194304}, {"fast", 1, 4194304}};

}  // namespace

kiv::any::CreateOptions makeCreateOptions(const Cli& cli) {
    kiv::any::CreateOptions options;
    const ModeRow* row = nullptr;
    for (const ModeRow& candidate : kModes) {
        if (cli.mode == candidate.mode) {
            row = &candidate;
            break;
        }
    }
    // Mode names are compared exactly, so "Max" is rejected too.
    if (row == nullptr) {
        throw KivError("알 수 없는 모드: " + cli.mode + " (fast|max|store)");
    }
    options.codec = row->codec;
    options.blockSize = row->blockSize;
    // Passed on unchanged, including the -1 that Cli holds when no level was given.
    options.level = cli.level;
    options.password = cli.password;
    options.hideNames = cli.hide;
    // Mebibytes to bytes: 100 becomes 104857600, and the default 0 stays 0.
    options.volumeSize = cli.volumeMB << 20;
    options.threads = cli.threads;
    return options;
}

int cmdCreate(const Cli& cli) {
    // The first target is the archive to write and the others are its inputs, so fewer than two
    // leaves nothing to pack.
    if (cli.targets.size() < 2) {
        printUsage();
        return 1;
    }
    const auto archive = pathFromWide(cli.targets[0]);
    std::vector<std::filesystem::path> inputs;
    for (std::size_t i = 1; i < cli.targets.size(); ++i) {
        inputs.push_back(pathFromWide(cli.targets[i]));
    }
    // Built before the clock starts and before anything is created, so an unknown mode throws
    // without touching the output.
    const auto options = makeCreateOptions(cli);
    const Stopwatch clock;
    const auto result = kiv::any::create(archive, inputs, options, makeProgress());
    const double seconds = clock.seconds();
    blankProgressLine();
    printOut("완료: 파일 %llu개, %s -> %s (%.1f%%), %.2f초, %.0f MB/s\n",
             static_cast<unsigned long long>(result.files), formatSize(result.inputBytes).c_str(),
             formatSize(result.archiveBytes).c_str(), ratioPercent(result.archiveBytes, result.inputBytes),
             seconds, speedMBs(result.inputBytes, seconds));
    return 0;
}

}  // namespace kiv::cli
