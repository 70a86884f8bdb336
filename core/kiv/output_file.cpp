/*
 * Writes a file through a stream, creating its parent folders first and turning stream failures
 * into exceptions. Callers should finish with close, since buffered bytes may fail only there.
 */
#include "kiv/output_file.h"

#include <system_error>

#include "common/errors.h"

namespace kiv {

void createDirectories(const std::filesystem::path& path) {
    // A bare file name has an empty parent, and there is nothing to create for it.
    if (path.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        throw std::filesystem::filesystem_error("create_directories", path, error);
    }
}

OutputFile::OutputFile(const std::filesystem::path& target, const std::string& name) {
    createDirectories(target.parent_path());
    stream_.open(target, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!stream_) {
        throw KivError("cannot create: " + name);
    }
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
    stream_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream_) {
        throw KivError("write failed (disk full?)");
    }
}

void OutputFile::close() {
    stream_.flush();
    // Recorded before closing, so that a failed flush is reported even though the stream still
    // gets closed.
    const bool flushed = static_cast<bool>(stream_);
    stream_.close();
    if (!flushed || !stream_) {
        throw KivError("write failed (disk full?)");
    }
}

}  // namespace kiv
