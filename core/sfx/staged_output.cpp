/*
 * Sends all output to the temporary path of a ReplacementFile, which commit() then moves onto the
 * target.
 */
#include "sfx/staged_output.h"

#include "common/errors.h"
#include "common/paths.h"

namespace kiv {

ReplacementFile StagedOutput::makeReplacement(const std::filesystem::path& target) {
    try {
        return ReplacementFile(target);
    } catch (const std::filesystem::filesystem_error&) {
        throw KivError("cannot open output: " + toUtf8Generic(target));
    }
}

StagedOutput::StagedOutput(const std::filesystem::path& target) : replacement_(makeReplacement(target)) {
    stream_.open(replacement_.path(), std::ios::binary | std::ios::trunc);
    if (!stream_) {
        throw KivError("cannot open output: " + toUtf8Generic(target));
    }
}

// stream_ is declared after replacement_ and so closes first; Windows may refuse to delete a file
// that is still open.
StagedOutput::~StagedOutput() = default;

void StagedOutput::commit() {
    // Closing flushes the buffer, so a full disk may show only here, before the rename.
    stream_.close();
    if (!stream_) {
        throw KivError("write failed");
    }
    replacement_.commit();
}

}  // namespace kiv
