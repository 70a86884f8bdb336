// The pieces of console output that several commands share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/entry.h"
#include "common/progress.h"

namespace kiv::cli {

// "1023 B", "1.0 KB", "1.00 MB", "1.00 GB".
std::string formatSize(std::uint64_t bytes);

// Prints "\r%3d%% " on the error stream whenever the whole percentage changes; safe to call from
// the core's worker threads.
ProgressFn makeProgress();

// Blanks the progress line once an operation has returned.
void blankProgressLine();

void printEntries(const std::vector<kiv::any::Entry>& entries);

// "암호화됨" or "암호화 없음".
const char* encryptionText(bool encrypted);

// archive bytes * 100 / input bytes, 0 for no input.
double ratioPercent(std::uint64_t archiveBytes, std::uint64_t inputBytes);
// MB (2^20 bytes) per second, 0 when no time passed.
double speedMBs(std::uint64_t bytes, double seconds);

// Seconds on the steady clock since `start`.
class Stopwatch {
  public:
    Stopwatch();
    double seconds() const;

  private:
    std::int64_t startNs_;
};

}  // namespace kiv::cli
