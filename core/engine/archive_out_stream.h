// The archive that the engine writes, as the seekable stream it asks for: one file, or numbered
// volumes of a fixed size (base.001, base.002 ...) that hold the bytes one after the other. The
// engine seeks back to finish its headers, so any position may be written again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/com_object.h"

namespace kiv::engine {

class ArchiveOutStream final : public ComObject<ArchiveOutStream, IOutStream> {
  public:
    // volumeSize 0 writes the one file path. Creates (or empties) the first file: kiv::KivError
    // "cannot create archive file: " + its path.
    ArchiveOutStream(std::filesystem::path path, std::uint64_t volumeSize,
                     std::shared_ptr<FirstError> errors);

    HRESULT Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept override;
    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept override;
    HRESULT SetSize(std::uint64_t size) noexcept override;

    // Closes the files and gives each volume its final length; with volumes, higher-numbered ones
    // left from an older set are removed, since a reader would take them for the rest of this one.
    // Returns the archive's bytes, all volumes together. kiv::KivError "write failed (disk full?)".
    std::uint64_t finish();
    // Closes and deletes every file this stream made. Never throws.
    void discard() noexcept;

    // The files written so far, in order.
    const std::vector<std::filesystem::path>& files() const { return files_; }

  private:
    friend ComObject;
    ~ArchiveOutStream() = default;

    bool split() const { return volumeSize_ != 0; }
    std::filesystem::path volumePath(std::size_t index) const;
    std::size_t volumeCount() const;
    void createVolume();
    void select(std::size_t index);
    void closeCurrent();
    void write(const std::uint8_t* data, std::uint64_t size);

    std::filesystem::path base_;
    std::uint64_t volumeSize_;
    std::shared_ptr<FirstError> errors_;
    std::vector<std::filesystem::path> files_;
    std::fstream current_;
    std::size_t currentIndex_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t size_ = 0;  // the archive's length: the furthest byte written, or what SetSize set
};

}  // namespace kiv::engine
