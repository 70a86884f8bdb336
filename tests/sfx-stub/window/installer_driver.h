// Drives a running installer's window from outside, as a person would, with window messages: finds
// the window by its class, reads its controls, ticks boxes, types text, presses buttons and reads
// back the painted pixels from the screen. Windows only.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kiv::test {

// Where a control sits, in the client coordinates of the installer window.
struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlPlace&) const = default;
};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Calls `done` every 20 ms until it holds or `timeout` passes; the result is its last answer.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

class RunningInstaller {
  public:
    // Starts `program` without arguments in its own folder, with the given environment variables
    // replaced (TEMP and TMP, for instance), and waits for its window. Throws, saying why, when it
    // cannot start or shows no window (it ended, or it still runs after 30 seconds).
    explicit RunningInstaller(const std::filesystem::path& program,
                              const std::map<std::wstring, std::wstring>& environment = {});
    ~RunningInstaller();  // ends a process that is still running
    RunningInstaller(const RunningInstaller&) = delete;
    RunningInstaller& operator=(const RunningInstaller&) = delete;

    HWND window() const { return window_; }
    // The control with this id; null when there is none.
    HWND control(int id) const;
    // The control of this class (compared without regard to case) whose top-left corner lies at
    // (x, y); null when there is none.
    HWND controlAt(const wchar_t* windowClass, int x, int y) const;
    std::vector<HWND> children() const;

    static std::wstring text(HWND control);
    static std::wstring className(HWND control);
    ControlPlace place(HWND control) const;
    static bool visible(HWND control);
    static bool enabled(HWND control);
    static bool ticked(HWND checkBox);
    static LONG style(HWND control);
    ControlPlace client() const;  // (0, 0, width, height)

    // A click on a button or check box (BM_CLICK): a check box toggles and tells the window.
    static void click(HWND button);
    // A click that does not wait for the window to handle it, for buttons that open a modal dialog.
    static void clickLater(HWND button);
    // A visible top-level window owned by the installer window (a dialog it shows); null when none.
    HWND ownedWindow() const;
    // The folder box's new text, as if typed.
    static void type(HWND edit, const std::wstring& text);
    // The window's close command, as the close box gives it; returns once the window has handled it.
    void requestClose() const;

    bool windowExists() const { return IsWindow(window_) != 0; }
    bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    DWORD exitCode() const;

    // The colours on screen of the client area, row by row; the window is brought to the front and
    // repainted first.
    std::vector<Rgb> capture() const;
    Rgb pixel(const std::vector<Rgb>& picture, int x, int y) const;
    // One pixel of the client area as the screen shows it now, without repainting first.
    Rgb screenPixel(int x, int y) const;

  private:
    bool running() const;
    void end();  // ends the process if it still runs, and lets go of it

    PROCESS_INFORMATION process_ = {};
    HWND window_ = nullptr;
};

}  // namespace kiv::test
