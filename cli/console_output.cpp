#include "console_output.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

#include "console_escape.h"
#include "console_text.h"
#include "interrupt.h"
#include "platform.h"

namespace kiv::cli {

// Units step by 1024 and the limits are exclusive: 1023 gives "1023 B", 1536 gives "1.5 KB" and
// 1048576 gives "1.00 MB".
std::string formatSize(std::uint64_t n) {
    char buffer[32];
    if (n < 1024) {
        std::snprintf(buffer, sizeof buffer, "%llu B", static_cast<unsigned long long>(n));
    } else if (n < 1048576) {
        std::snprintf(buffer, sizeof buffer, "%.1f KB", static_cast<double>(n) / 1024.0);
    } else if (n < 1073741824) {
        std::snprintf(buffer, sizeof buffer, "%.2f MB", static_cast<double>(n) / 1048576.0);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f GB", static_cast<double>(n) / 1073741824.0);
    }
    return buffer;
}

ProgressFn makeProgress() {
    // Shared, so copies of the returned function remember the same last percentage. Starting at -1
    // makes the first 0% count as a change.
    auto last = std::make_shared<std::atomic<std::int32_t>>(-1);
    return [last](std::uint64_t done, std::uint64_t total) {
        throwIfInterrupted();
        if (total == 0) {
            return;
        }
        const auto pct = static_cast<std::int32_t>(done * 100 / total);
        // The atomic exchange stores and compares in one step, so two threads reporting the same
        // new percentage print it once.
        if (last->exchange(pct) != pct) {
            printError("\r%3d%% ", pct);
            std::fflush(stderr);
        }
    };
}

// Six spaces cover the five characters of "100% ", and the second carriage return puts the next
// text at the start of the line.
void blankProgressLine() {
    printError("\r      \r");
}

void printEntries(const std::vector<kiv::any::Entry>& entries) {
    printOut("%12s  %-19s  %s\n", "크기", "수정 시각", "경로");
    for (const auto& entry : entries) {
        const std::string time = entry.mtimeMs <= 0 ? "-" : localTimeText(entry.mtimeMs / 1000);
        const std::string name = escapeControls(entry.name);
        if (entry.isDir) {
            printOut("%12s  %-19s  %s/\n", "<DIR>", time.c_str(), name.c_str());
        } else {
            printOut("%12s  %-19s  %s\n", formatSize(entry.size).c_str(), time.c_str(), name.c_str());
        }
    }
}

const char* encryptionText(bool encrypted) {
    return encrypted ? "암호화됨" : "암호화 없음";
}

// Archive size as a share of the input: 50 bytes from 200 give 25.0. Empty input gives 0 instead
// of a division by zero.
double ratioPercent(std::uint64_t archiveBytes, std::uint64_t inputBytes) {
    return inputBytes == 0 ? 0.0
                           : static_cast<double>(archiveBytes) * 100.0 / static_cast<double>(inputBytes);
}

// Counts in units of 1048576 bytes: 10485760 bytes in 2 seconds give 5.0. An interval too short to
// measure gives 0.
double speedMBs(std::uint64_t bytes, double seconds) {
    return seconds > 0 ? static_cast<double>(bytes) / 1048576.0 / seconds : 0.0;
}

namespace {
// The steady clock never runs backwards, so changing the system time during a run cannot distort a
// measurement.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Stopwatch::Stopwatch() : startNs_(nowNs()) {}

// Reading does not stop or reset the watch; each call gives the time since construction.
double Stopwatch::seconds() const {
    return static_cast<double>(nowNs() - startNs_) / 1e9;
}

}  // namespace kiv::cli
