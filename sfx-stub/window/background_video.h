// The header's background video: the platform's simple media player playing the installer's video
// muted and in a loop, in a child window over the header. UI thread only: the player is created
// without the free-threaded callback option, so its events arrive on this thread.
#pragma once

#include <windows.h>
// clang-format off
#include <mfplay.h>
// clang-format on

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/com_ptr.h"
#include "common/system_library.h"
#include "window/installer_layout.h"
#include "window/video_file.h"

namespace kiv::stub {

// The player's callback. It lives inside its BackgroundVideo and is never counted: AddRef and
// Release return fixed values. COM never deletes it through the interface, whose destructor is
// therefore not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PlayerCallback final : public IMFPMediaPlayerCallback {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Starts the video again from the beginning when it ends; every other event is ignored.
    void STDMETHODCALLTYPE OnMediaPlayerEvent(MFP_EVENT_HEADER* event) override;

    IMFPMediaPlayer* player = nullptr;  // not owned
};
#pragma GCC diagnostic pop

class BackgroundVideo {
  public:
    BackgroundVideo() = default;
    ~BackgroundVideo();  // as stop()
    BackgroundVideo(const BackgroundVideo&) = delete;
    BackgroundVideo& operator=(const BackgroundVideo&) = delete;

    // Writes `bytes` to this run's own temporary file in `tempFolder`, loads the media player from the
    // system folder and plays the file muted in a new child window of `window` covering the header.
    // True when the player was created; false (nothing left behind) when the bytes are empty or any
    // step fails, so the header stays with the pictures or the hexagon pattern.
    bool start(HWND window, const InstallerLayout& layout, const std::filesystem::path& tempFolder,
               const std::vector<std::uint8_t>& bytes);

    // Shuts the player down, releases it and deletes the temporary file (a failure is ignored).
    void stop();

    HWND videoWindow() const { return videoWindow_; }
    const std::filesystem::path& filePath() const { return file_.path(); }

  private:
    std::optional<SystemLibrary> library_;  // stays loaded while the player may run
    VideoFile file_;
    HWND videoWindow_ = nullptr;
    kiv::ComPtr<IMFPMediaPlayer> player_;
    PlayerCallback callback_;
};

}  // namespace kiv::stub
