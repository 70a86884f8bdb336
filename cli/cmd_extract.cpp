/*
 * Extracts the archive named by the first target into the output folder, the current one unless -o
 * is given, and prints what was unpacked and how long it took.
 */
#include <cstdio>

#include "any/reader.h"
#include "commands.h"
#include "console_output.h"
#include "console_text.h"
#include "platform.h"
#include "usage.h"

namespace kiv::cli {

int cmdExtract(const Cli& cli) {
    if (cli.targets.empty()) {
        printUsage();
        return 1;
    }
    // Opened before the stopwatch starts, so the printed time covers extraction alone.
    kiv::any::Reader reader(pathFromWide(cli.targets[0]), cli.password, cli.threads);
    const Stopwatch clock;
    reader.extractAll(cli.outDir, makeProgress());
    const double seconds = clock.seconds();
    blankProgressLine();
    printOut("해제 완료 (%s): 항목 %zu개, %s, %.2f초\n", kiv::any::formatName(reader.summary().format),
             reader.entries().size(), formatSize(reader.summary().totalSize).c_str(), seconds);
    return 0;
}

}  // namespace kiv::cli
