#include "kiv_main.h"

#include <cstdio>
#include <exception>

#include "cli_args.h"
#include "commands.h"
#include "console_escape.h"
#include "console_text.h"
#include "interrupt.h"
#include "platform.h"
#include "usage.h"

namespace kiv::cli {

namespace {

struct Command {
    const char* name;
    int (*run)(const Cli&);
};

int cmdVersion(const Cli&) {
    printOut("%s\n", versionString().c_str());
    return 0;
}

const Command kCommands[] = {{"a", cmdCreate}, {"x", cmdExtract},   {"l", cmdList},
                             {"sfx", cmdSfx},  {"bench", cmdBench}, {"version", cmdVersion}};

}  // namespace

int kivMain(int argc, wchar_t* argv[]) {
    useUtf8Console();
    useUserLocale();
    cancelOnInterrupt();
    try {
        Cli cli;
        if (parseArgs(argc, argv, cli)) {
            for (const Command& command : kCommands) {
                if (cli.command == command.name) {
                    return command.run(cli);
                }
            }
        }
        printUsage();
        return 1;
    } catch (const std::exception& e) {
        // The leading line feed ends a progress line that the command may have left.
        // Messages may hold entry names, which are the archive's data.
        printError("\n오류: %s\n", escapeControls(e.what()).c_str());
        return 2;
    }
}

}  // namespace kiv::cli
