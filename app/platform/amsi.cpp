#include "platform/amsi.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system_library.h"
#endif

namespace kivrel::amsi {

namespace {

// E_FAIL: what the scan reports as "AMSI cannot start" where there is no AMSI to load.
constexpr HResult kFail = static_cast<HResult>(0x80004005u);

#ifdef _WIN32

// amsi.dll is taken from the system folder only, never from the program's folder or the search
// path, so that no planted copy is ever loaded.
class SystemApi final : public Api {
  public:
    SystemApi()
        : library_(L"amsi.dll"),
          initialize_(library_.function<Initialize>("AmsiInitialize")),
          openSession_(library_.function<OpenSession>("AmsiOpenSession")),
          scanBuffer_(library_.function<ScanBuffer>("AmsiScanBuffer")),
          closeSession_(library_.function<CloseSession>("AmsiCloseSession")),
          uninitialize_(library_.function<Uninitialize>("AmsiUninitialize")) {}

    HResult initialize(const wchar_t* appName, Handle* context) override {
        if (initialize_ == nullptr || openSession_ == nullptr || scanBuffer_ == nullptr ||
            closeSession_ == nullptr || uninitialize_ == nullptr) {
            return kFail;
        }
        return initialize_(appName, context);
    }
    HResult openSession(Handle context, Handle* session) override { return openSession_(context, session); }
    HResult scanBuffer(Handle context, const void* data, std::uint32_t length, const wchar_t* contentName,
                       Handle session, int* result) override {
        return scanBuffer_(context, const_cast<void*>(data), length, contentName, session, result);
    }
    void closeSession(Handle context, Handle session) override { closeSession_(context, session); }
    void uninitialize(Handle context) override { uninitialize_(context); }

  private:
    using Initialize = HRESULT(WINAPI*)(LPCWSTR, Handle*);
    using OpenSession = HRESULT(WINAPI*)(Handle, Handle*);
    using ScanBuffer = HRESULT(WINAPI*)(Handle, PVOID, ULONG, LPCWSTR, Handle, int*);
    using CloseSession = void(WINAPI*)(Handle, Handle);
    using Uninitialize = void(WINAPI*)(Handle);

    kiv::SystemLibrary library_;
    Initialize initialize_ = nullptr;
    OpenSession openSession_ = nullptr;
    ScanBuffer scanBuffer_ = nullptr;
    CloseSession closeSession_ = nullptr;
    Uninitialize uninitialize_ = nullptr;
};

#else

// No antivirus answers through AMSI here: starting fails, so the scan says AMSI is unavailable.
class SystemApi final : public Api {
  public:
    HResult initialize(const wchar_t*, Handle*) override { return kFail; }
    HResult openSession(Handle, Handle*) override { return kFail; }
    HResult scanBuffer(Handle, const void*, std::uint32_t, const wchar_t*, Handle, int*) override {
        return kFail;
    }
    void closeSession(Handle, Handle) override {}
    void uninitialize(Handle) override {}
};

#endif

Api*& testApi() {
    static Api* scanner = nullptr;
    return scanner;
}

}  // namespace

Api& api() {
    if (Api* scanner = testApi()) {
        return *scanner;
    }
    static SystemApi system;
    return system;
}

void setApiForTests(Api* scanner) {
    testApi() = scanner;
}

}  // namespace kivrel::amsi
