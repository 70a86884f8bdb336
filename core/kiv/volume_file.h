// One file of an archive, opened for reading at any offset from any thread at once: the workers of
// an extraction read their blocks side by side. Opened while other programs may read or write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace kiv {

class VolumeFile {
  public:
    // kiv::KivError "cannot open: " + the path when the file does not open for reading.
    explicit VolumeFile(const std::filesystem::path& path);
    ~VolumeFile();
    VolumeFile(const VolumeFile&) = delete;
    VolumeFile& operator=(const VolumeFile&) = delete;

    // Reads up to n bytes from offset into buffer; fewer only at the end of the file or on a read
    // error. Safe to call from several threads at once.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t n) const;

  private:
#ifdef _WIN32
    void* handle_;
#else
    int descriptor_;
#endif
};

}  // namespace kiv
