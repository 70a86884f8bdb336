/*
 * Builds the installer window's child controls from the configuration and reads their text and
 * ticks back. Creation goes through makeControl, with makeCheckBox on top of it, and the handles
 * that are needed later are gathered in one InstallerControls. Positions derive from the layout,
 * so the layout has to match the window's real client size.
 */
#include "window/installer_controls.h"

#include <commctrl.h>

#include "installer_text.h"
#include "window/control_ids.h"

namespace kiv::stub {

namespace {

// In pixels, relative to the parent's client area.
struct Place {
    int x, y, width, height;
};

// For a child window the menu argument of CreateWindowExW carries the control id, hence the cast.
// The stock font belongs to the system and is not deleted by anyone here.
HWND makeControl(HWND window, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id,
                 Place at, bool withFont = true) {
    HWND control = CreateWindowExW(0, windowClass, text.c_str(), style, at.x, at.y, at.width, at.height,
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control && withFont) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    return control;
}

HWND makeCheckBox(HWND window, const std::wstring& text, int id, Place at, bool ticked, bool visible) {
    // A box made without WS_VISIBLE still exists and holds its tick, so isTicked() is true for the
    // run box even before it is shown.
    const DWORD style = WS_CHILD | BS_AUTOCHECKBOX | (visible ? WS_VISIBLE : 0);
    HWND box = makeControl(window, L"BUTTON", text, style, id, at);
    if (box && ticked) {
        SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    }
    return box;
}

}  // namespace

InstallerControls createInstallerControls(HWND window, const InstallerConfig& config,
                                          const InstallerLayout& layout, const std::wstring& licenseText) {
    const int W = layout.width;
    const int H = layout.height;
    const int h = layout.headerHeight;
    // Decided by the configured licence and not by licenseText, so an empty text still brings the
    // box and the agreement to tick.
    const bool withLicense = !config.license.empty();
    constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;
    InstallerControls c;

    // With a header of 320 the box is 228 tall and ends at y = 254, leaving room for the title,
    // which is painted from y = 268.
    if (withLicense) {
        c.licenseText = makeControl(window, L"EDIT", licenseText,
                                    kVisibleChild | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE, 0,
                                    {30, 26, W - 60, h - 92});
    }
    makeControl(window, L"STATIC", L"설치 위치:", kVisibleChild, 0, {20, h + 16, 70, 20});
    c.folderBox = makeControl(window, L"EDIT", expandEnvironment(config.dir),
                              kVisibleChild | WS_BORDER | ES_AUTOHSCROLL, 0, {95, h + 13, 460, 24});
    // Read-only instead of disabled, so a fixed folder can still be selected and copied.
    if (c.folderBox && !config.chooseDir) {
        SendMessageW(c.folderBox, EM_SETREADONLY, TRUE, 0);
    }
    c.browse = makeControl(window, L"BUTTON", L"찾아보기...", kVisibleChild | BS_PUSHBUTTON, IDC_SFX_BROWSE,
                           {565, h + 12, 95, 26});
    if (c.browse && !config.chooseDir) {
        EnableWindow(c.browse, FALSE);
    }
    if (withLicense) {
        c.acceptLicense = makeCheckBox(window, L"사용권 계약에 동의합니다(&A)", IDC_SFX_ACCEPT_LICENSE,
                                       {22, h + 46, 300, 20}, false, true);
    }
    // Follows the box that was really created: with h = 320 the agreement sits at 366 and this row
    // at 390; without one and h = 250 the row is at 296.
    const int row = c.acceptLicense ? h + 70 : h + 46;
    if (!config.shortcut.empty()) {
        c.shortcut = makeCheckBox(window, L"바탕화면에 바로가기 만들기", IDC_SFX_SHORTCUT, {22, row, 300, 20},
                                  true, true);
    }
    // A command without a label gets no box. It shares the row with the shortcut box, which ends
    // at x = 322.
    if (!config.setup.empty() && !config.setupLabel.empty()) {
        c.setup = makeCheckBox(window, config.setupLabel, IDC_SFX_SETUP, {330, row, 320, 20}, true, true);
    }
    if (!config.run.empty()) {
        // Shown in place of the shortcut box once the installation has succeeded.
        c.run = makeCheckBox(window, L"지금 " + config.name + L" 실행", IDC_SFX_RUN, {22, row, 230, 20}, true,
                             false);
    }
    // A progress bar shows no text, so the font is left out. Its class comes from the common
    // controls library and must be registered by now, or the handle stays null.
    c.progress = makeControl(window, PROGRESS_CLASSW, L"", kVisibleChild, 0, {20, H - 56, W - 40, 14}, false);
    if (c.progress) {
        SendMessageW(c.progress, PBM_SETRANGE32, 0, 1000);
    }
    c.status = makeControl(window, L"STATIC", L"설치 버튼을 누르면 시작합니다.", kVisibleChild, 0,
                           {20, H - 34, 500, 20});
    c.install = makeControl(window, L"BUTTON", L"설치(&I)", kVisibleChild | BS_DEFPUSHBUTTON, IDC_SFX_INSTALL,
                            {550, H - 42, 110, 32});
    return c;
}

std::wstring controlText(HWND control) {
    // Whole, however long: a folder cut at a fixed length would be another, shorter folder.
    const int length = GetWindowTextLengthW(control);
    // A null handle has length 0 and ends here too.
    if (length <= 0) {
        return {};
    }
    // One extra place for the terminating null, which GetWindowTextW counts in its limit but not
    // in its result: 3 characters need 4 places and return 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    // The announced length may exceed the real text, so the count actually copied decides.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

// A null handle, an option that was not offered, reads as not ticked.
bool isTicked(HWND checkBox) {
    return checkBox && SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace kiv::stub
