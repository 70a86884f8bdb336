/*
 * A message-only window receives the shell's association-change notifications and counts them. The
 * constructor creates the window, ties it to the object and then registers it; the destructor
 * undoes this in reverse. Nothing is counted until count() pumps the window's messages.
 */
#include "shell_notifications.h"

#include <shlobj.h>

#include <stdexcept>

#include "support/system_failure.h"

namespace kivshell::test {

namespace {

constexpr UINT kNotified = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"KivShellTestNotifications";

}  // namespace

// Static because Windows calls it without an object; the object comes from the window's user data.
LRESULT CALLBACK AssociationChanges::receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kNotified) {
        ++reinterpret_cast<AssociationChanges*>(GetWindowLongPtrW(window, GWLP_USERDATA))->count_;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

AssociationChanges::AssociationChanges() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        throw kiv::test::systemFailure("cannot create the listening window");
    }
    // Has to precede the registration, because receive() follows this pointer for each
    // notification.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A null item list means the desktop, the root of the shell's namespace, and TRUE includes
    // everything below it.
    SHChangeNotifyEntry everything = {nullptr, TRUE};
    registration_ = SHChangeNotifyRegister(window_, SHCNRF_ShellLevel | SHCNRF_InterruptLevel,
                                           SHCNE_ASSOCCHANGED, kNotified, 1, &everything);
    if (registration_ == 0) {
        DestroyWindow(window_);
        throw std::runtime_error("cannot listen for shell notifications");
    }
}

AssociationChanges::~AssociationChanges() {
    SHChangeNotifyDeregister(registration_);
    DestroyWindow(window_);
}

// Call it on the thread that made the object: PeekMessageW only sees windows of the calling
// thread.
unsigned AssociationChanges::count() {
    MSG message;
    while (PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    return count_;
}

}  // namespace kivshell::test
