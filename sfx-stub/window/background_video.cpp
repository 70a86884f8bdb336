/*
 * Plays a clip from a temporary file through MFPlay in a static child window and rewinds it on the
 * player's end event. start() builds everything in locals and fills the members only once the
 * player exists, so an early return leaves the object as it was. The callback borrows the pointer
 * that player_ owns, and stop() clears both before it gives up the file.
 */
#include "window/background_video.h"

#include <propidl.h>

namespace kiv::stub {

namespace {

// IID_IMFPMediaPlayerCallback, spelt out so no import library is needed for it.
constexpr GUID kPlayerCallbackId = {
    0x766c8ffb, 0x5fdb, 0x4fea, {0xa2, 0x8d, 0xb9, 0x12, 0x99, 0x6f, 0x51, 0xbd}};
// MFP_POSITIONTYPE_100NS is the null GUID.
constexpr GUID kPosition100ns = {};

using CreatePlayerFn = HRESULT(WINAPI*)(LPCWSTR, BOOL, MFP_CREATION_OPTIONS, IMFPMediaPlayerCallback*, HWND,
                                        IMFPMediaPlayer**);

}  // namespace

HRESULT STDMETHODCALLTYPE PlayerCallback::QueryInterface(REFIID iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    // Success hands the pointer out without AddRef, because the count is fixed and the object's
    // lifetime is that of its BackgroundVideo.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, kPlayerCallbackId)) {
        *object = static_cast<IMFPMediaPlayerCallback*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

void STDMETHODCALLTYPE PlayerCallback::OnMediaPlayerEvent(MFP_EVENT_HEADER* event) {
    // player is null until start() has stored it and again after stop(), so an end event outside
    // that span is dropped.
    if (!event || event->eEventType != MFP_EVENT_TYPE_PLAYBACK_ENDED || !player) {
        return;
    }
    // MFPlay takes a 100 ns position as a signed 64-bit value, hence VT_I8; 0 is the beginning.
    PROPVARIANT start;
    PropVariantInit(&start);
    start.vt = VT_I8;
    start.hVal.QuadPart = 0;
    player->SetPosition(kPosition100ns, &start);
    player->Play();
}

bool BackgroundVideo::start(HWND window, const InstallerLayout& layout,
                            const std::filesystem::path& tempFolder, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return false;
    }
    VideoFile file = VideoFile::create(tempFolder, bytes);
    if (file.path().empty()) {
        return false;
    }
    SystemLibrary library(L"mfplay.dll");
    auto createPlayer = library.function<CreatePlayerFn>("MFPCreateMediaPlayer");
    if (!createPlayer) {
        return false;
    }
    HWND videoWindow =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, layout.width, layout.headerHeight,
                        window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!videoWindow) {
        return false;
    }
    kiv::ComPtr<IMFPMediaPlayer> player;
    const HRESULT created =
        createPlayer(file.path().c_str(), TRUE, 0, &callback_, videoWindow, player.receive());
    if (FAILED(created) || !player) {
        // The child window is a bare handle without an owning object, so this path has to destroy
        // it by hand.
        DestroyWindow(videoWindow);
        return false;
    }
    player->SetVolume(0.0f);
    library_.emplace(std::move(library));
    file_ = std::move(file);
    videoWindow_ = videoWindow;
    callback_.player = player.get();
    player_ = std::move(player);
    return true;
}

void BackgroundVideo::stop() {
    // A second call, such as the destructor's after an explicit stop(), finds no player and skips
    // this block.
    if (player_) {
        player_->Shutdown();
        player_.reset();
        callback_.player = nullptr;
    }
    file_ = VideoFile();
}

BackgroundVideo::~BackgroundVideo() {
    stop();
}

}  // namespace kiv::stub
