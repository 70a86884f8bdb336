// The class factory of KivContextMenu. Counted in objectCount while it lives: a client may hold it
// without a server lock, and its next call must still find the library loaded.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include "common/windows_com_object.h"
#include "module_state.h"

namespace kivshell {

class Factory final : public kiv::WindowsComObject<Factory, IClassFactory> {
  public:
    Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // outer not null -> CLASS_E_NOAGGREGATION; no memory -> E_OUTOFMEMORY; else the new object's
    // QueryInterface(iid, out), after which the caller holds its only reference (or, for an iid
    // it does not serve, the object is gone again).
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept override;
    // Counts a lock in objectCount (TRUE) or takes one back (FALSE). S_OK.
    STDMETHODIMP LockServer(BOOL lock) noexcept override;

  private:
    friend class kiv::WindowsComObject<Factory, IClassFactory>;
    ~Factory() = default;

    LiveObject live_;
};

}  // namespace kivshell
