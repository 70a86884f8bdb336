/*
 * Prints an archive's contents without extracting them. One reader opens any supported format, and
 * whether it offers native archive details selects between two layouts. Both print a header, the
 * shared entry table and a total; the native one adds blocks, volumes and stored size.
 */
#include <cstdio>

#include "any/format.h"
#include "any/reader.h"
#include "commands.h"
#include "console_output.h"
#include "console_text.h"
#include "kiv/reader.h"
#include "platform.h"
#include "usage.h"

namespace kiv::cli {

namespace {

// Takes the header and totals from info but the entries from reader, so both must describe the
// same archive.
void listKiv(const kiv::any::Reader& reader, const ArchiveInfo& info) {
    printOut("키브렌 아카이브 v%u | 블록 %llu개 x %s | %s%s\n", static_cast<unsigned>(info.version),
             static_cast<unsigned long long>(info.blockCount), formatSize(info.blockSize).c_str(),
             encryptionText(info.encrypted), info.encryptIndex ? " (파일명 숨김)" : "");
    // A single-volume archive gets no volume line.
    if (info.volumeCount > 1) {
        printOut("분할 볼륨 %u개 x %s\n", static_cast<unsigned>(info.volumeCount),
                 formatSize(info.volumeSize).c_str());
    }
    printEntries(reader.entries());
    printOut("합계: 원본 %s -> 저장 %s\n", formatSize(info.rawBytes).c_str(),
             formatSize(info.storedBytes).c_str());
}

// Works from the general summary, which is used here for the original size only, so the total
// shows no stored size.
void listOther(const kiv::any::Reader& reader) {
    const auto& summary = reader.summary();
    printOut("%s 아카이브 | 항목 %llu개 | %s\n", kiv::any::formatName(summary.format),
             static_cast<unsigned long long>(summary.entryCount), encryptionText(summary.encrypted));
    printEntries(reader.entries());
    printOut("합계: 원본 %s\n", formatSize(summary.totalSize).c_str());
}

}  // namespace

int cmdList(const Cli& cli) {
    if (cli.targets.empty()) {
        printUsage();
        return 1;
    }
    const kiv::any::Reader reader(pathFromWide(cli.targets[0]), cli.password, 0);
    // A null pointer means the archive has no native details, and the general layout is used.
    if (const ArchiveInfo* info = reader.kivInfo()) {
        listKiv(reader, *info);
    } else {
        listOther(reader);
    }
    return 0;
}

}  // namespace kiv::cli
