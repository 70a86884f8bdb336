#include "factory.h"

#include <new>

#include "common/com_ptr.h"
#include "context_menu.h"
#include "module_state.h"

namespace kivshell {

STDMETHODIMP Factory::CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept {
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    // The creator's reference, given up once the caller has asked for its own.
    const auto object = kiv::ComPtr<IShellExtInit>::adopt(new (std::nothrow) KivContextMenu());
    if (!object) {
        return E_OUTOFMEMORY;
    }
    return object->QueryInterface(iid, out);
}

STDMETHODIMP Factory::LockServer(BOOL lock) noexcept {
    if (lock) {
        InterlockedIncrement(&objectCount);
    } else {
        InterlockedDecrement(&objectCount);
    }
    return S_OK;
}

}  // namespace kivshell
