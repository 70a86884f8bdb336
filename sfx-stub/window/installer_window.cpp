#include "window/installer_window.h"

#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "com_apartment.h"
#include "common/system_library.h"
#include "install_engine.h"
#include "install_messages.h"
#include "installer_text.h"
#include "window/background_images.h"
#include "window/background_video.h"
#include "window/control_ids.h"
#include "window/folder_picker.h"
#include "window/gdiplus_api.h"
#include "window/header_geometry.h"
#include "window/header_painting.h"
#include "window/installer_controls.h"
#include "window/license_text.h"
#include "window/run_program.h"

namespace kiv::stub {

namespace {

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // fixed size, no maximise box
constexpr COLORREF kPanelColour = RGB(255, 253, 248);
constexpr COLORREF kLicenseBackground = RGB(255, 255, 255);

// Lets a unique_ptr own a GDI brush; unique_ptr does not call the deleter for a null brush, so one
// that was never made needs no special case.
struct BrushDelete {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDelete>;

// Everything the window knows, in one place; lives on the stack of runInstallerWindow and is reached
// from the window procedure through the window's user data. UI thread only.
struct InstallerWindow {
    InstallerWindow(const InstallerData& installer, const GdiPlus* api)
        : data(installer), gdiPlus(api), layout(installerLayout(!installer.config.license.empty())) {}

    // A reference, not a copy: the caller's data has to outlive the window and the worker, which
    // is handed the same reference.
    const InstallerData& data;
    const GdiPlus* gdiPlus;  // null when GDI+ is unavailable: nothing of our own is painted
    InstallerLayout layout;

    bool installBusy = false;
    bool installSucceeded = false;
    // Joinable from a successful start until it is joined; destroying or overwriting a joinable
    // std::thread would terminate the process.
    std::thread worker;
    InstallerControls controls;

    BackgroundImages background;
    unsigned slide = 0;
    BackgroundVideo video;

    OwnedBrush licenseBrush;  // made on first use, kept while the window state lives
    OwnedBrush panelBrush;
};

InstallerWindow* stateOf(HWND window) {
    return reinterpret_cast<InstallerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void setStatus(const InstallerWindow& w, const std::wstring& text) {
    SetWindowTextW(w.controls.status, text.c_str());
}

// Reads installBusy, so that flag has to be updated before the call. A null licence box counts as
// accepted; otherwise the button follows the tick, and unticking disables it again.
void updateInstallButton(const InstallerWindow& w) {
    const bool accepted = !w.controls.acceptLicense || isTicked(w.controls.acceptLicense);
    EnableWindow(w.controls.install, !w.installBusy && accepted);
}

void enable(HWND control, bool on) {
    if (control) {
        EnableWindow(control, on ? TRUE : FALSE);
    }
}

void show(HWND control, bool on) {
    if (control) {
        ShowWindow(control, on ? SW_SHOW : SW_HIDE);
    }
}

void onInstallFinished(InstallerWindow& w, bool success) {
    if (w.worker.joinable()) {
        w.worker.join();
    }
    w.installBusy = false;
    w.installSucceeded = success;
    if (success) {
        SendMessageW(w.controls.progress, PBM_SETPOS, 1000, 0);
        setStatus(w, L"설치가 완료되었습니다.");
        SetWindowTextW(w.controls.install, L"닫기(&C)");
        enable(w.controls.install, true);
        show(w.controls.shortcut, false);
        show(w.controls.setup, false);
        show(w.controls.run, true);
        return;
    }
    // The bar of a failed attempt would read as work done; the next attempt starts from nothing.
    SendMessageW(w.controls.progress, PBM_SETPOS, 0, 0);
    setStatus(w, L"설치 실패: " + installErrorText());
    enable(w.controls.folderBox, true);
    enable(w.controls.browse, w.data.config.chooseDir);
    enable(w.controls.acceptLicense, true);
    updateInstallButton(w);
}

void startInstall(InstallerWindow& w, HWND window) {
    if (w.installBusy) {
        return;
    }
    w.installBusy = true;
    enable(w.controls.install, false);
    enable(w.controls.folderBox, false);
    enable(w.controls.browse, false);
    enable(w.controls.acceptLicense, false);
    setStatus(w, L"설치 중...");

    // The folder exactly as typed: only the initial folder was expanded.
    const std::filesystem::path folder = controlText(w.controls.folderBox);
    const bool createShortcut = isTicked(w.controls.shortcut);
    // Without a setup program this is false. With one, a missing checkbox means it runs
    // unconditionally, while an existing checkbox lets the user decide.
    const bool runSetup = !w.data.config.setup.empty() && (!w.controls.setup || isTicked(w.controls.setup));
    try {
        // std::thread copies its arguments, so the folder and both choices are fixed at this
        // moment whatever the controls show later. std::cref prevents a copy of the installer
        // data, which therefore must stay alive until the join.
        w.worker = std::thread(installWorker, std::cref(w.data), window, folder, createShortcut, runSetup);
    } catch (const std::system_error& error) {
        // No worker could start: the window stays usable and says why.
        installErrorText() = toWide(error.what());
        onInstallFinished(w, false);
    }
}

void closeInstaller(InstallerWindow& w, HWND window) {
    if (w.installBusy) {
        return;  // the installation must finish first
    }
    // The ticks and the folder are read from the controls, so this has to happen before
    // DestroyWindow takes them away.
    if (w.installSucceeded && isTicked(w.controls.run)) {
        runInstalledProgram(controlText(w.controls.folderBox), w.data.config.run);
    }
    DestroyWindow(window);
}

void chooseFolder(const InstallerWindow& w, HWND window) {
    if (std::optional<std::wstring> folder = pickFolder(window)) {
        SetWindowTextW(w.controls.folderBox, folder->c_str());
    }
}

void nextSlide(InstallerWindow& w, HWND window) {
    const std::size_t count = w.background.images.size();
    // Also guards the remainder below against division by zero.
    if (count == 0) {
        return;
    }
    // Wraps to the first picture: with three images, slide 2 becomes (2 + 1) % 3 = 0.
    w.slide = static_cast<unsigned>((w.slide + 1) % count);
    const RECT header = {0, 0, w.layout.width, w.layout.headerHeight};
    InvalidateRect(window, &header, FALSE);
}

// Runs inside WM_CREATE, so the controls exist before CreateWindowExW returns and before the
// message loop starts.
void createWindowContents(InstallerWindow& w, HWND window) {
    const InstallerConfig& config = w.data.config;
    if (w.gdiPlus) {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (const std::string& name : config.bg) {
            pictures.push_back(readResource(w.data, name));
        }
        w.background = loadBackgroundImages(*w.gdiPlus, std::move(pictures));
    }
    if (!config.bgVideo.empty()) {
        w.video.start(window, w.layout, expandEnvironment(L"%TEMP%"), readResource(w.data, config.bgVideo));
    }
    // The video has to be started first, because the slideshow runs only if there is no video
    // window. It also needs two pictures to alternate between. The timer counts milliseconds: a
    // bgInterval of 5 gives 5000.
    if (w.background.images.size() >= 2 && !w.video.videoWindow()) {
        SetTimer(window, IDT_SFX_SLIDESHOW, static_cast<UINT>(config.bgInterval) * 1000u, nullptr);
    }
    const std::wstring license =
        config.license.empty() ? std::wstring() : licenseDisplayText(readResource(w.data, config.license));
    w.controls = createInstallerControls(window, config, w.layout, license);
    updateInstallButton(w);
}

void paint(const InstallerWindow& w, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // BeginPaint and EndPaint run even when nothing is drawn, because they validate the update
    // region; without them Windows would keep sending WM_PAINT.
    if (dc && w.gdiPlus) {
        const HeaderScene scene{w.layout, &w.background.images, w.slide,
                                headerTitle(w.data.config.name, w.data.config.version)};
        paintInstaller(*w.gdiPlus, dc, scene);
    }
    EndPaint(window, &ps);
}

// Answers with the brush that fills the control's background. Windows does not take ownership of
// it, so the brushes are cached in the state instead of being created for each message. Read-only
// edit controls send this message too, which is how the licence box gets here.
LRESULT staticColours(InstallerWindow& w, HDC dc, HWND control) {
    if (control && control == w.controls.licenseText) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, kLicenseBackground);
        if (!w.licenseBrush) {
            w.licenseBrush.reset(CreateSolidBrush(kLicenseBackground));
        }
        return reinterpret_cast<LRESULT>(w.licenseBrush.get());
    }
    // The label text is drawn without its own background, so the panel brush shows through between
    // the letters.
    SetBkMode(dc, TRANSPARENT);
    if (!w.panelBrush) {
        w.panelBrush.reset(CreateSolidBrush(kPanelColour));
    }
    return reinterpret_cast<LRESULT>(w.panelBrush.get());
}

LRESULT CALLBACK installerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation passes the state pointer only in this structure, so it is stored here, ahead of
    // WM_CREATE, which already needs it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    InstallerWindow* w = stateOf(window);
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE; no state is
    // attached yet, so they get default handling.
    if (!w) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_CREATE:
            createWindowContents(*w, window);
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_SFX_INSTALL:
                    // One button serves both roles: it installs until an installation has
                    // succeeded, then it closes the window. After a failure it installs again.
                    if (w->installSucceeded) {
                        closeInstaller(*w, window);
                    } else {
                        startInstall(*w, window);
                    }
                    return 0;
                case IDC_SFX_BROWSE:
                    chooseFolder(*w, window);
                    return 0;
                case IDC_SFX_ACCEPT_LICENSE:
                    updateInstallButton(*w);
                    return 0;
                default:
                    return DefWindowProcW(window, message, wParam, lParam);
            }
        case WM_TIMER:
            if (wParam == IDT_SFX_SLIDESHOW) {
                nextSlide(*w, window);
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_PAINT:
            paint(*w, window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting covers the whole client area
        case WM_CTLCOLORSTATIC:
            return staticColours(*w, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SFX_PROGRESS:
            SendMessageW(w->controls.progress, PBM_SETPOS, wParam, 0);
            return 0;
        case WM_SFX_PHASE:
            setStatus(*w, wParam == kPhaseDownload ? L"다운로드 중..."
                          : wParam == kPhaseVerify ? L"무결성 검증 중..."
                                                   : L"설치 중...");
            // Each phase fills the bar from the start again.
            SendMessageW(w->controls.progress, PBM_SETPOS, 0, 0);
            return 0;
        case WM_SFX_DONE:
            onInstallFinished(*w, wParam != 0);
            return 0;
        case WM_CLOSE:
            closeInstaller(*w, window);
            return 0;
        case WM_DESTROY:
            // The stop comes while the state is still alive; PostQuitMessage then makes
            // GetMessageW return 0, which ends the loop in runInstallerWindow.
            w->video.stop();  // also deletes this run's copy of the video
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The common controls, from the system folder (through the manifest's version 6 where present); the
// library stays loaded while the window's progress bar exists.
SystemLibrary initCommonControls() {
    SystemLibrary library(L"comctl32.dll");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // If the function is not found, registration is skipped and the window is still created.
    if (auto init = library.function<InitFn>("InitCommonControlsEx")) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
        init(&controls);
    }
    return library;
}

}  // namespace

int runInstallerWindow(const InstallerData& data, int showCommand) {
    const ComApartment apartment;  // COM for the UI thread while the window runs
    const SystemLibrary commonControls = initCommonControls();
    // May be null, in which case the state carries a null pointer and picture loading and painting
    // are skipped. Locals are destroyed in reverse order, so GDI+ goes before the common controls
    // library, and COM goes last.
    const std::unique_ptr<GdiPlus> gdiPlus = GdiPlus::start();
    {
        InstallerWindow state(data, gdiPlus.get());
        const HINSTANCE instance = GetModuleHandleW(nullptr);

        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = installerWndProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kInstallerWindowClass;
        RegisterClassW(&windowClass);

        RECT outer = {0, 0, state.layout.width, state.layout.height};
        // Grows the client rectangle to include the frame and caption, which moves left and top
        // below zero. If a client width of 600 became -3 to 603, the window would be 606 wide,
        // hence the subtractions below.
        AdjustWindowRect(&outer, kWindowStyle, FALSE);
        const std::wstring title = data.config.name + L" 설치";
        HWND window = CreateWindowExW(0, kInstallerWindowClass, title.c_str(), kWindowStyle, CW_USEDEFAULT,
                                      CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                      nullptr, nullptr, instance, &state);
        if (window) {
            ShowWindow(window, showCommand);
            MSG message;
            // GetMessageW returns 0 for WM_QUIT and -1 for an error; comparing with zero ends the
            // loop on both.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // Covers a loop that ended before WM_SFX_DONE was handled: the worker still uses the data,
        // and its thread object must not be destroyed while joinable.
        if (state.worker.joinable()) {
            state.worker.join();
        }
    }  // the pictures go before GDI+ shuts down
    return 0;
}

}  // namespace kiv::stub
