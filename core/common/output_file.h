// One file being extracted: created, written, and closed with every write tested, so that a full
// disk is reported instead of leaving a short file behind as a success. A file that is never
// closed (a failure, a cancel) is removed again: no cut-short file stays under its real name.
// A file that is already there is replaced only by a complete one: the new content goes to a
// file of its own beside it, which takes the old one's place in one step at close; until then,
// and for good when the entry fails, the old file keeps its content.
// Written with the system's own calls: extraction of many small files is bound by per-file costs,
// so a file that is not there yet is written in place, without the extra rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/file_space.h"
#include "common/replacement_file.h"

namespace kiv {

class OutputFile {
  public:
    // Creates the file in its existing folder (kiv::KivError "cannot create: " + name), never
    // through a link that stands at target (DestinationTree::file removes such a link first).
    // A file at target that could not be overwritten in place (read-only, on Windows also hidden
    // or system) or anything but a file there is refused the same way.
    OutputFile(const std::filesystem::path& target, const std::string& name);
    // A file still open (not closed) is closed and removed; a file it was to replace stays.
    ~OutputFile();
    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // kiv::KivError "write failed (disk full?)" when not every byte could be written.
    void write(std::span<const std::uint8_t> bytes);
    // kiv::KivError "write failed (disk full?)" when the system reports a failure at close, and
    // "cannot create: " + name when the new file cannot take the place of the old one.
    void close();
    // For a complete file whose content proved wrong: a new file stays as written, for the user
    // to look at, but it never takes the place of a file that was there, which stays as it was.
    void closeWithoutReplacing();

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

    // Opens the file that is to replace the one at target_ (kiv::KivError "cannot create: "
    // when that one may not be replaced).
    void openReplacement();
    // Closes the platform's file; false when the system reports a failure.
    bool closeHandle();
    void writeThrough(std::span<const std::uint8_t> bytes);
    void flushBuffer();

    std::filesystem::path target_;
    std::string name_;
    // Set while an existing file is being replaced; removes its file unless committed.
    std::unique_ptr<ReplacementFile> replacement_;
    std::unique_ptr<Handle, HandleCloser> handle_;
    std::vector<std::uint8_t> buffer_;  // gathers small writes (the engine's) into larger ones
};

// create_directories with the failure raised as the file-system error "create_directories".
void createDirectories(const std::filesystem::path& path);

}  // namespace kiv
