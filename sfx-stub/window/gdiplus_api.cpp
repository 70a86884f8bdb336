/*
 * Binds GDI+ at run time and ties one session to one object. start() fills a new object step by
 * step, and the destructor ends the session only if it was started.
 */
#include "window/gdiplus_api.h"

namespace kiv::stub {

std::unique_ptr<GdiPlus> GdiPlus::start() {
    std::unique_ptr<GdiPlus> api(new GdiPlus());
    const SystemLibrary& library = api->library_.emplace(L"gdiplus.dll");
    auto startup = library.function<decltype(&Gdiplus::GdiplusStartup)>("GdiplusStartup");
    api->shutdown_ = library.function<decltype(&Gdiplus::GdiplusShutdown)>("GdiplusShutdown");
    if (!startup || !api->shutdown_) {
        return nullptr;
    }
// Each listed name serves as member, type and export string at once; a single missing export makes
// start() return null.
#define KIV_GDIPLUS_LOAD(fn)                                             \
    api->fn = library.function<decltype(&Gdiplus::DllExports::fn)>(#fn); \
    if (!api->fn) {                                                      \
        return nullptr;                                                  \
    }
    KIV_GDIPLUS_FUNCTIONS(KIV_GDIPLUS_LOAD)
#undef KIV_GDIPLUS_LOAD

    Gdiplus::GdiplusStartupInput input;  // version 1, no callback, nothing suppressed
    if (startup(&api->token_, &input, nullptr) != Gdiplus::Ok) {
        // Cleared because the destructor runs on this return and must not shut down a session that
        // never began.
        api->shutdown_ = nullptr;
        return nullptr;
    }
    return api;
}

GdiPlus::~GdiPlus() {
    if (shutdown_ && token_) {
        shutdown_(token_);
    }
}

}  // namespace kiv::stub
