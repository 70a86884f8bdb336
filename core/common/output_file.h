// One file being extracted: created (or truncated), written, and closed with every write tested, so
// that a full disk is reported instead of leaving a short file behind as a success. A file that is
// never closed (a failure, a cancel) is removed again: no cut-short file stays under its real name.
// Written with the system's own calls: extraction of many small files is bound by per-file costs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/file_space.h"

namespace kiv {

class OutputFile {
  public:
    // Creates the file in its existing folder (kiv::KivError "cannot create: " + name), never
    // through a link that stands at target (DestinationTree::file removes such a link first).
    OutputFile(const std::filesystem::path& target, const std::string& name);
    // A file still open (not closed) is closed and removed.
    ~OutputFile();
    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // kiv::KivError "write failed (disk full?)" when not every byte could be written.
    void write(std::span<const std::uint8_t> bytes);
    // kiv::KivError "write failed (disk full?)" when the system reports a failure at close.
    void close();

    // Gives the still empty file its full size now, so that other threads can place parts of its
    // bytes through the space returned; null where the platform or the file system cannot do that,
    // and the file is then written as usual. Reserving the disk space first means that a full disk
    // is reported here, as kiv::KivError "write failed (disk full?)", and never meets the bytes
    // placed through mappings later.
    std::shared_ptr<const FileSpace> reserve(std::uint64_t size);
    // Moves the write position on over n bytes that were placed through the reserved space.
    // kiv::KivError "write failed (disk full?)" when the system refuses.
    void skip(std::uint64_t n);

  private:
    // The platform's file, closed (result ignored) when still open at destruction.
    struct Handle;
    struct HandleCloser {
        void operator()(Handle* handle) const;
    };

    void writeThrough(std::span<const std::uint8_t> bytes);
    void flushBuffer();

    std::filesystem::path target_;
    std::unique_ptr<Handle, HandleCloser> handle_;
    std::vector<std::uint8_t> buffer_;  // gathers small writes (the engine's) into larger ones
};

// create_directories with the failure raised as the file-system error "create_directories".
void createDirectories(const std::filesystem::path& path);

}  // namespace kiv
