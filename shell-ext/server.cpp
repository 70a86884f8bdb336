// The library's entry function and its four exports (by ordinal, see kiv-shell.def).
#include <windows.h>

#include <new>

#include "common/com_ptr.h"
#include "factory.h"
#include "module_state.h"
#include "registration.h"

namespace kivshell {

HINSTANCE dllInstance = nullptr;
LONG objectCount = 0;

}  // namespace kivshell

using kivshell::Factory;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        kivshell::dllInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() {
    return InterlockedCompareExchange(&kivshell::objectCount, 0, 0) != 0 ? S_FALSE : S_OK;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!IsEqualCLSID(clsid, kivshell::kKivContextMenuClsid)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    // The factory lives only as long as the caller's reference: it dies at once when iid is refused.
    const auto factory = kiv::ComPtr<IClassFactory>::adopt(new (std::nothrow) Factory());
    if (!factory) {
        return E_OUTOFMEMORY;
    }
    return factory->QueryInterface(iid, out);
}

STDAPI DllRegisterServer() {
    return kivshell::registerServer();
}

STDAPI DllUnregisterServer() {
    return kivshell::unregisterServer();
}
