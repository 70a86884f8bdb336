// An output file that appears under its name only once it is complete: written to a uniquely named
// temporary file beside the target and renamed over it at the end. Whatever stood at the target
// before stays untouched until then, and a build that fails or is cancelled leaves nothing behind.
#pragma once

#include <filesystem>
#include <fstream>

#include "common/replacement_file.h"

namespace kiv {

class StagedOutput {
  public:
    // Creates the temporary file; kiv::KivError "cannot open output: " + target when it cannot.
    explicit StagedOutput(const std::filesystem::path& target);
    // Removes the temporary file unless commit() succeeded. Never throws.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // One buffered stream for every write; a failed write leaves it failed for the checks.
    std::ofstream& stream() { return stream_; }

    // Closes the stream (kiv::KivError "write failed" when the close or any write failed), then
    // renames the file onto the target (the file-system error "rename").
    void commit();

  private:
    static ReplacementFile makeReplacement(const std::filesystem::path& target);

    ReplacementFile replacement_;
    std::ofstream stream_;
};

}  // namespace kiv
