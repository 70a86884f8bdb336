// Files as engine streams: the archive being read, and one extracted item being written.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "engine/com_object.h"

namespace kiv::engine {

// The archive being read: one file, or the volumes of a split archive one after the other.
class ArchiveInStream final : public ComObject<ArchiveInStream, IInStream> {
  public:
    // Throws kiv::KivError "cannot open: " + path.
    explicit ArchiveInStream(const std::filesystem::path& path, std::shared_ptr<FirstError> errors);
    // The files' bytes in the given order, as one stream; the same error for any that cannot be read.
    ArchiveInStream(std::vector<std::filesystem::path> volumes, std::shared_ptr<FirstError> errors);

    HRESULT Read(void* data, std::uint32_t size, std::uint32_t* processed) noexcept override;
    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept override;

  private:
    friend ComObject;
    ~ArchiveInStream() = default;

    // Opens the file that holds the stream's position, when another one is open.
    void openVolumeAt(std::uint64_t position);

    std::vector<std::filesystem::path> volumes_;
    std::vector<std::uint64_t> ends_;  // each volume's end within the stream
    std::size_t open_ = 0;             // the volume file_ holds
    std::filebuf file_;
    std::uint64_t position_ = 0;
    std::shared_ptr<FirstError> errors_;
};

// Every write is checked, so a full disk fails the item instead of leaving it short.
class ItemOutStream final : public ComObject<ItemOutStream, ISequentialOutStream> {
  public:
    ItemOutStream(const std::filesystem::path& target, const std::string& name,
                  std::shared_ptr<FirstError> errors);

    HRESULT Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept override;
    // Flushes and closes; throws kiv::KivError when the data did not reach the disk.
    void close();
    // The item failed: what was written goes, and a file it was to replace stays as it was.
    void discard();

  private:
    friend ComObject;
    ~ItemOutStream() = default;

    std::optional<OutputFile> file_;
    std::shared_ptr<FirstError> errors_;
};

}  // namespace kiv::engine
