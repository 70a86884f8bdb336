// Reference counting and QueryInterface for the objects we hand to Windows itself (the Explorer
// extension's, the desktop program's drag objects), written once. Derived lists its interfaces, the
// first being the primary one (also answered for IID_IUnknown); the count starts at 1, the creator's
// reference (see ComPtr::adopt). The methods allocate nothing and cannot throw. Windows only.
#pragma once

#include <unknwn.h>
#include <windows.h>

namespace kiv {

// COM interfaces have no virtual destructor by design: objects end through Release, which deletes
// them as Derived, never through a pointer to an interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Derived, typename Primary, typename... Others>
class WindowsComObject : public Primary, public Others... {
  public:
    // out null -> E_POINTER; an unsupported iid -> E_NOINTERFACE with out set to null.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) noexcept override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(Primary))) {
            *out = static_cast<Primary*>(this);
        } else {
            (offer<Others>(iid, out), ...);
        }
        if (*out == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override {
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    // Destroys the object as Derived when the count reaches 0.
    STDMETHODIMP_(ULONG) Release() noexcept override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            delete static_cast<Derived*>(this);
        }
        return static_cast<ULONG>(left);
    }

  protected:
    WindowsComObject() = default;
    ~WindowsComObject() = default;
    WindowsComObject(const WindowsComObject&) = delete;
    WindowsComObject& operator=(const WindowsComObject&) = delete;

  private:
    template <typename Interface>
    void offer(REFIID iid, void** out) noexcept {
        if (*out == nullptr && IsEqualIID(iid, __uuidof(Interface))) {
            *out = static_cast<Interface*>(this);
        }
    }

    LONG refs_ = 1;  // the creator's reference
};
#pragma GCC diagnostic pop

}  // namespace kiv
