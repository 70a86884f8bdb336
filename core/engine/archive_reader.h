// Reading an archive through the engine: open (the engine recognising the format, or a named
// one), list the items, and extract all or some of them below a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/com_ptr.h"
#include "engine/archive_handler.h"
#include "engine/archive_item.h"

namespace kiv::engine {

class ArchiveReader : public ArchiveHandler {
  public:
    // Opens and lists the archive, the volumes of a split one together when named by its first; throws
    // engine::Error when the engine cannot open it (a message with "password" when the names are encrypted
    // and the password is missing or wrong), and kiv::KivError "cannot open: " when the file cannot be read
    // or "a part of the split archive is missing: " + name when the zip handler asked for a part that is
    // not there.
    ArchiveReader(const Library& library, const std::filesystem::path& archive, Format format,
                  std::string password);
    ~ArchiveReader();

    const FormatInfo& format() const { return *format_; }
    // The archive asked for the password before it could be listed: its names are encrypted.
    bool namesEncrypted() const { return namesEncrypted_; }
    // 1, or the number of files of a split archive: the volumes of x.7z.001, or the parts of a set
    // that the engine asked for (x.z01 ... x.zip).
    std::size_t volumeCount() const { return volumeCount_; }
    // In the engine's order; item i has index i.
    const std::vector<ArchiveItem>& items() const { return items_; }

    // Every item, each at its path below destination. Whatever a callback throws comes back
    // unchanged once the engine has stopped; the engine's own failures as engine::Error.
    void extractTo(const std::filesystem::path& destination);
    // The items of these indices only; an empty list extracts nothing. A hard link asked for
    // without the file it names gets that file's content all the same.
    void extractTo(const std::filesystem::path& destination, std::vector<std::uint32_t> indices);

  protected:
    // The engine's handler that opened the archive; null once closed.
    IInArchive* inArchive() const { return archive_.get(); }
    // Lets go of the archive and its file.
    void close();

  private:
    void open(const std::filesystem::path& archive, Format format);
    bool tryOpen(const std::filesystem::path& archive, const FormatInfo& format);
    void readItems(const std::filesystem::path& archive);
    void extract(const std::filesystem::path& destination, const std::uint32_t* indices, std::uint32_t count,
                 const std::vector<std::pair<std::uint32_t, const ArchiveItem*>>& standIns = {});

    const FormatInfo* format_ = nullptr;
    ComPtr<IInArchive> archive_;
    std::vector<ArchiveItem> items_;
    bool namesEncrypted_ = false;
    std::size_t volumeCount_ = 1;
};

}  // namespace kiv::engine
