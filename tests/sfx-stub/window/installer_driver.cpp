/*
 * Starts an installer as a child process and operates its window from outside through window
 * handles, messages and screen reads. The constructor builds an environment block, launches the
 * program and polls the top-level windows until one of that process is visible, so later calls can
 * rely on the stored window handle. Queries and clicks then go to control handles obtained from
 * that window, while painting is judged from pixels copied off the screen. The process handle
 * serves the running, waiting and exit code checks until the destructor ends the process and
 * closes it.
 */
#include "installer_driver.h"

#include <cwctype>
#include <stdexcept>
#include <thread>

#include "common/paths.h"
#include "support/system_failure.h"
#include "window/control_ids.h"

namespace kiv::test {

namespace {

// Upper bound for each message sent to the installer, so a stuck window delays the caller by
// seconds instead of blocking it for good.
constexpr UINT kMessageTimeoutMs = 5000;

// The current environment block with `replaced` set instead of the same names (case-insensitively).
std::vector<wchar_t> environmentWith(const std::map<std::wstring, std::wstring>& replaced) {
    std::vector<wchar_t> block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block is a run of null-terminated strings closed by an empty one, so each step skips one
    // string and its terminator. A null block skips the loop.
    for (const wchar_t* entry = current; entry && *entry; entry += wcslen(entry) + 1) {
        const std::wstring line = entry;
        // The search starts at index 1 because Windows keeps entries whose name itself begins with
        // an equals sign: "=C:=C:\work" yields the name "=C:", not an empty one.
        const std::wstring name = line.substr(0, line.find(L'=', 1));
        bool drop = false;
        for (const auto& [key, value] : replaced) {
            drop = drop || _wcsicmp(key.c_str(), name.c_str()) == 0;
        }
        if (!drop) {
            block.insert(block.end(), line.begin(), line.end());
            block.push_back(L'\0');
        }
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [key, value] : replaced) {
        const std::wstring line = key + L"=" + value;
        block.insert(block.end(), line.begin(), line.end());
        block.push_back(L'\0');
    }
    // The extra null is the empty string that ends the whole block.
    block.push_back(L'\0');
    return block;
}

struct WindowSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK findInstallerWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Matching the process as well as the class keeps two installers running at once apart.
    if (owner == search->processId && RunningInstaller::className(window) == stub::kInstallerWindowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectChild(HWND child, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
    return TRUE;
}

bool sameText(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Past the deadline the condition is asked once more, so something that came true during
        // the last sleep still counts as success.
        if (std::chrono::steady_clock::now() > end) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

RunningInstaller::RunningInstaller(const std::filesystem::path& program,
                                   const std::map<std::wstring, std::wstring>& environment) {
    // The quotes keep a path with spaces together as one program name. CreateProcessW may write
    // into this buffer, hence a modifiable string.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    std::vector<wchar_t> block = environmentWith(environment);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    const std::wstring folder = program.parent_path().wstring();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), folder.c_str(), &startup, &process_)) {
        throw systemFailure("cannot start the installer " + toUtf8Generic(program));
    }
    WindowSearch search{process_.dwProcessId};
    // Until the window shows, or the installer has ended without one.
    waitUntil([&] {
        // The found handle survives from one poll to the next, so a window that is created hidden
        // is picked up first and then watched until it is visible.
        EnumWindows(findInstallerWindow, reinterpret_cast<LPARAM>(&search));
        return (search.found != nullptr && IsWindowVisible(search.found)) || !running();
    });
    if (search.found == nullptr || !IsWindowVisible(search.found)) {
        // The reason must be worked out before end(), which closes the handle that running() and
        // exitCode() query.
        const std::string why = running() ? (search.found ? "its window stayed hidden" : "it still runs")
                                          : "it ended with exit code " + std::to_string(exitCode());
        end();  // no destructor runs for an object whose constructor throws
        throw std::runtime_error("test: the installer " + toUtf8Generic(program) +
                                 " showed no window: " + why);
    }
    window_ = search.found;
}

bool RunningInstaller::running() const {
    // Asks the process handle rather than the exit code, so a program that exits with 259, the
    // value of STILL_ACTIVE, still counts as ended.
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

void RunningInstaller::end() {
    if (running()) {
        TerminateProcess(process_.hProcess, 99);
        // TerminateProcess only starts the termination; the wait gives the process up to ten
        // seconds to be gone before its handles are closed.
        WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

RunningInstaller::~RunningInstaller() {
    end();
}

HWND RunningInstaller::control(int id) const {
    return GetDlgItem(window_, id);
}

std::vector<HWND> RunningInstaller::children() const {
    std::vector<HWND> all;
    EnumChildWindows(window_, collectChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

HWND RunningInstaller::controlAt(const wchar_t* windowClass, int x, int y) const {
    for (HWND child : children()) {
        const ControlPlace at = place(child);
        // The position must match exactly, and the first match in enumeration order wins.
        if (at.x == x && at.y == y && sameText(className(child), windowClass)) {
            return child;
        }
    }
    return nullptr;
}

std::wstring RunningInstaller::text(HWND control) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    // WM_GETTEXT reaches controls of another process, which GetWindowTextW does not. At most 4095
    // characters fit beside the terminator.
    SendMessageTimeoutW(control, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        kMessageTimeoutMs, &copied);
    return std::wstring(buffer, copied);
}

std::wstring RunningInstaller::className(HWND control) {
    wchar_t buffer[256] = {};
    const int length = GetClassNameW(control, buffer, 256);
    return std::wstring(buffer, length > 0 ? length : 0);
}

ControlPlace RunningInstaller::place(HWND control) const {
    RECT r = {};
    GetWindowRect(control, &r);
    // Converts the rectangle's two corners from screen to client coordinates; width and height are
    // then their differences.
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ControlPlace RunningInstaller::client() const {
    RECT r = {};
    GetClientRect(window_, &r);
    return {0, 0, r.right, r.bottom};
}

bool RunningInstaller::visible(HWND control) {
    // Reads the control's own style bit, so it can be true while the parent window is hidden,
    // unlike IsWindowVisible.
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool RunningInstaller::enabled(HWND control) {
    return IsWindowEnabled(control) != 0;
}

LONG RunningInstaller::style(HWND control) {
    return GetWindowLongW(control, GWL_STYLE);
}

bool RunningInstaller::ticked(HWND checkBox) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(checkBox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &state);
    return state == BST_CHECKED;
}

void RunningInstaller::click(HWND button) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &ignored);
}

void RunningInstaller::clickLater(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

HWND RunningInstaller::ownedWindow() const {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{window_};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void RunningInstaller::type(HWND edit, const std::wstring& text) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        kMessageTimeoutMs, &ignored);
}

void RunningInstaller::requestClose() const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window_, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &ignored);
}

bool RunningInstaller::waitForExit(std::chrono::milliseconds timeout) const {
    // False means the time ran out; the process is left running.
    return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD RunningInstaller::exitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::vector<Rgb> RunningInstaller::capture() const {
    // The pixels come from the screen itself, so a window lying on top would end up in the
    // picture.
    SetForegroundWindow(window_);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const ControlPlace area = client();
    POINT origin = {0, 0};
    ClientToScreen(window_, &origin);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = area.width;
    info.bmiHeader.biHeight = -area.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, area.width, area.height, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing calls; the flush completes the copy before the bitmap's memory is read
    // directly.
    GdiFlush();
    std::vector<Rgb> picture(static_cast<std::size_t>(area.width) * area.height);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const std::uint32_t p = pixels[i];
        // Each pixel is 0x00RRGGBB: 0x00FFFDF8 becomes (255, 253, 248).
        picture[i] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                      static_cast<int>(p & 0xFF)};
    }
    // The bitmap must leave the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

Rgb RunningInstaller::pixel(const std::vector<Rgb>& picture, int x, int y) const {
    const ControlPlace area = client();
    // Rows follow each other without gaps: at width 680, (340, 100) is index 68340. Only the final
    // index is range-checked, so x must stay below the width, and the window must keep the size it
    // had at capture.
    return picture.at(static_cast<std::size_t>(y) * area.width + x);
}

Rgb RunningInstaller::screenPixel(int x, int y) const {
    POINT at = {x, y};
    ClientToScreen(window_, &at);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

}  // namespace kiv::test
