// The media player's callback: one uncounted object that starts the video again when it ends.
#include <gtest/gtest.h>

#include <vector>

#include "window/background_video.h"

namespace kiv::test {
namespace {

using kiv::stub::PlayerCallback;

// A player that records the calls the callback makes; every other operation is refused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class RecordingPlayer final : public IMFPMediaPlayer {
  public:
    // The defaults stand for "not given": a Play entry keeps position -1, which cannot be mistaken
    // for the 0 expected from a rewind.
    struct Call {
        std::string what;
        GUID positionType{};
        VARTYPE type = VT_EMPTY;
        LONGLONG position = -1;
    };
    // Kept in the order the calls arrive, which the tests use to tell rewinding from playing.
    std::vector<Call> calls;

    // Copies the type and value out at once, because the arguments belong to the caller and may be
    // gone when the test looks. `value` must not be null. hVal is read whatever the type is, so a
    // test has to check `type` before the position means anything.
    HRESULT STDMETHODCALLTYPE SetPosition(REFGUID positionType, const PROPVARIANT* value) override {
        calls.push_back({"SetPosition", positionType, value->vt, value->hVal.QuadPart});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Play() override {
        calls.push_back({"Play"});
        return S_OK;
    }

    // Sets the out pointer to null on refusal, as COM requires, so a caller is not left with a
    // stale pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the player is a local variable of the test: its scope ends its
    // life, and Release must not delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The interface is abstract, so the operations from here on must be defined for the class to
    // be instantiated. They leave their out parameters untouched and add nothing to `calls`.
    HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FrameStep() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPosition(REFGUID, PROPVARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDuration(REFGUID, PROPVARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRate(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRate(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSupportedRates(BOOL, float*, float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(MFP_MEDIAPLAYER_STATE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateMediaItemFromURL(LPCWSTR, BOOL, DWORD_PTR, IMFPMediaItem**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateMediaItemFromObject(IUnknown*, BOOL, DWORD_PTR,
                                                        IMFPMediaItem**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMediaItem(IMFPMediaItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearMediaItem() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaItem(IMFPMediaItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolume(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVolume(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBalance(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBalance(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMute(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNativeVideoSize(SIZE*, SIZE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIdealVideoSize(SIZE*, SIZE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoSourceRect(const MFVideoNormalizedRect*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVideoSourceRect(MFVideoNormalizedRect*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAspectRatioMode(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAspectRatioMode(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UpdateVideo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBorderColor(COLORREF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InsertEffect(IUnknown*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveEffect(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveAllEffects() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Shutdown() override { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop

// Everything but the type is zero, so the header names no player either; a restart seen by a test
// must have come through the callback's own `player` field.
MFP_EVENT_HEADER event(MFP_EVENT_TYPE type) {
    MFP_EVENT_HEADER header = {};
    header.eEventType = type;
    return header;
}

TEST(PlayerCallback, EndOfPlaybackStartsAgainFromTheBeginning) {
    RecordingPlayer player;
    PlayerCallback callback;
    callback.player = &player;
    MFP_EVENT_HEADER ended = event(MFP_EVENT_TYPE_PLAYBACK_ENDED);
    callback.OnMediaPlayerEvent(&ended);
    // An ASSERT, because the lines below index both entries and would read past the end of the
    // vector if fewer calls had been recorded.
    ASSERT_EQ(player.calls.size(), 2u);
    EXPECT_EQ(player.calls[0].what, "SetPosition");
    EXPECT_TRUE(IsEqualGUID(player.calls[0].positionType, GUID{}));  // in units of 100 ns
    // VT_I8 is the type that makes hVal the valid member of the PROPVARIANT, so this check gives
    // the next one its meaning.
    EXPECT_EQ(player.calls[0].type, VT_I8);
    EXPECT_EQ(player.calls[0].position, 0);
    // Play has to come second: the position must be back at the start before playback resumes.
    EXPECT_EQ(player.calls[1].what, "Play");
}

TEST(PlayerCallback, OtherEventsAndAMissingPlayerAreIgnored) {
    RecordingPlayer player;
    PlayerCallback callback;
    callback.player = &player;
    // Starting playback itself raises MFP_EVENT_TYPE_PLAY, so a callback that restarted on that
    // event would keep setting itself off. An error must not start the video again either.
    for (const MFP_EVENT_TYPE type : {MFP_EVENT_TYPE_PLAY, MFP_EVENT_TYPE_PAUSE, MFP_EVENT_TYPE_STOP,
                                      MFP_EVENT_TYPE_MEDIAITEM_SET, MFP_EVENT_TYPE_ERROR}) {
        MFP_EVENT_HEADER header = event(type);
        callback.OnMediaPlayerEvent(&header);
    }
    callback.OnMediaPlayerEvent(nullptr);
    EXPECT_TRUE(player.calls.empty());
    // No expectation follows the last call: the test passes if the callback returns without using
    // the null player, even for the event that would otherwise restart playback.
    callback.player = nullptr;
    MFP_EVENT_HEADER ended = event(MFP_EVENT_TYPE_PLAYBACK_ENDED);
    callback.OnMediaPlayerEvent(&ended);
}

TEST(PlayerCallback, HandsOutItselfForItsInterfacesOnlyAndIsNeverCounted) {
    PlayerCallback callback;
    constexpr GUID callbackId = {
        0x766c8ffb, 0x5fdb, 0x4fea, {0xa2, 0x8d, 0xb9, 0x12, 0x99, 0x6f, 0x51, 0xbd}};
    for (const GUID& id : {IID_IUnknown, callbackId}) {
        void* out = nullptr;
        EXPECT_EQ(callback.QueryInterface(id, &out), S_OK);
        // The cast matters because a void pointer carries no type: what comes back must be the
        // address of the interface part, which need not equal the address of the whole object.
        EXPECT_EQ(out, static_cast<IMFPMediaPlayerCallback*>(&callback));
    }
    // Starts out non-null, so the later check for null shows that the refusal itself cleared the
    // pointer.
    void* out = &callback;
    EXPECT_EQ(callback.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Fixed answers and not a count: an object that counted from 1 would answer 2, 3 and then 2,
    // where this one answers 2, 2 and 1.
    EXPECT_EQ(callback.AddRef(), 2u);
    EXPECT_EQ(callback.AddRef(), 2u);
    EXPECT_EQ(callback.Release(), 1u);
}

}  // namespace
}  // namespace kiv::test
