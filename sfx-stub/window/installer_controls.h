// The controls of the installer window, created below (and, for the licence text, inside) the
// header. UI thread only; the handles belong to the window and go with it.
#pragma once

#include <windows.h>

#include <string>

#include "installer_data.h"
#include "window/installer_layout.h"

namespace kiv::stub {

// A handle stays null when its control is not part of this installer or could not be created.
struct InstallerControls {
    HWND licenseText = nullptr;
    HWND folderBox = nullptr;
    HWND browse = nullptr;
    HWND acceptLicense = nullptr;
    HWND shortcut = nullptr;
    HWND setup = nullptr;
    HWND run = nullptr;
    HWND progress = nullptr;
    HWND status = nullptr;
    HWND install = nullptr;
};

// Creates every control in its fixed order and place with the default GUI font: the licence text
// (when the installer has a licence), the install folder with its label and Browse button, the
// licence, shortcut, setup and run check boxes as configured, the progress bar (0..1000), the status
// line and the main button. `licenseText` is what the licence box shows.
InstallerControls createInstallerControls(HWND window, const InstallerConfig& config,
                                          const InstallerLayout& layout, const std::wstring& licenseText);

// The whole text of a control.
std::wstring controlText(HWND control);

// Whether a check box exists and is ticked.
bool isTicked(HWND checkBox);

}  // namespace kiv::stub
