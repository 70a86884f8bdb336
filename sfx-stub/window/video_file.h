// The temporary copy of the background video, which the media player needs as a file. Each run makes
// its own new file (never opening one that exists), so two installers running at once cannot
// overwrite each other's video; the file is removed when this object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kiv::stub {

class VideoFile {
  public:
    VideoFile() = default;
    ~VideoFile();  // deletes the file; a failure is ignored
    VideoFile(VideoFile&& other) noexcept;
    VideoFile& operator=(VideoFile&& other) noexcept;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Writes `bytes` into a newly created file "kiv-sfx-bg-<random>.mp4" in `folder`, which must be
    // an absolute path. Empty (path() empty) when no file could be created or written in full; a
    // partly written file is removed again.
    static VideoFile create(const std::filesystem::path& folder, const std::vector<std::uint8_t>& bytes);

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace kiv::stub
