/*
 * Builds a self-extracting installer, either around a local archive or as a web installer that
 * works from a URL. The presence of a URL decides the mode, and with it how many targets are
 * needed and which of them is the output. The remaining options are copied into one build record,
 * buildSfx does the work, and the finished file's size is read back for the closing message.
 */
#include <cstdio>

#include "any/format.h"
#include "backgrounds.h"
#include "commands.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/program_file.h"
#include "console_output.h"
#include "console_text.h"
#include "interrupt.h"
#include "platform.h"
#include "sfx/build_sfx.h"
#include "usage.h"

namespace kiv::cli {

int cmdSfx(const Cli& cli) {
    const bool web = !cli.url.empty();
    // A web installer needs only the output path; otherwise the archive comes first and the output
    // second.
    if (cli.targets.size() < (web ? 1u : 2u)) {
        printUsage();
        return 1;
    }
    SfxBuildOptions options;
    const auto output = pathFromWide(web ? cli.targets[0] : cli.targets[1]);
    if (!web) {
        options.archive = pathFromWide(cli.targets[0]);
        // Checked by detectFormat rather than by the file's extension here, and before any output
        // is built.
        if (kiv::any::detectFormat(options.archive) != kiv::any::Format::Kiv) {
            throw KivError("SFX는 .kiv 아카이브만 지원합니다 (분할본 제외)");
        }
    }
    // Without --stub, the stub is looked up beside the program itself, not in the current folder.
    options.stub = cli.stub.empty() ? programFolder() / "kiv-sfx-stub.exe" : cli.stub;
    options.name = cli.name;
    options.version = cli.version;
    options.dir = cli.dir;
    options.run = cli.run;
    options.shortcut = cli.shortcut;
    options.setup = cli.setup;
    options.setupLabel = cli.setupLabel;
    // The option switches the choice off, so the flag is inverted: folder choice is on by default.
    options.chooseDir = !cli.noChooseDir;
    options.url = cli.url;
    options.sha256 = cli.sha256;
    options.hashOf = cli.hashOf;
    if (web && !cli.hashOf.empty()) {
        printOut("SHA-256 계산 중: %s\n", toUtf8Generic(cli.hashOf).c_str());
    }
    options.backgrounds = splitBackgrounds(cli.bg);
    options.bgInterval = cli.bgInterval;
    options.bgVideo = cli.bgVideo;
    options.license = cli.license;

    // The interrupt check comes first, so it also runs while the total is still 0. That total
    // prints nothing, as the percentage would divide by zero.
    buildSfx(output, options, [](std::uint64_t done, std::uint64_t total) {
        throwIfInterrupted();
        if (total != 0) {
            printError("\r%3d%% ", static_cast<std::int32_t>(done * 100 / total));
        }
    });
    blankProgressLine();

    // A size that cannot be read is turned into an exception that names the output file.
    std::error_code error;
    const auto size = std::filesystem::file_size(output, error);
    if (error) {
        throw std::filesystem::filesystem_error("file_size", output, error);
    }
    printOut("%sSFX 생성 완료: %s (%s)\n", web ? "웹 인스톨러 " : "", toUtf8Generic(output).c_str(),
             formatSize(size).c_str());
    // Only a warning: the installer has been built by now and the command still returns 0.
    if (web && cli.sha256.empty() && cli.hashOf.empty()) {
        printOut("경고: --sha256 또는 --hash-of 없이 만들면 무결성 검증을 건너뜁니다\n");
    }
    return 0;
}

}  // namespace kiv::cli
