// The installer window's names that other programs see: its class, the ids of its controls and its
// timer. A test driver finds the window and its controls by these.
#pragma once

namespace kiv::stub {

inline constexpr wchar_t kInstallerWindowClass[] = L"KivSfxInstaller";

inline constexpr int IDC_SFX_INSTALL = 1;  // main button: install, then close
inline constexpr int IDC_SFX_BROWSE = 2;
inline constexpr int IDC_SFX_SHORTCUT = 3;
inline constexpr int IDC_SFX_RUN = 4;
inline constexpr int IDC_SFX_ACCEPT_LICENSE = 5;
inline constexpr int IDC_SFX_SETUP = 6;

inline constexpr unsigned IDT_SFX_SLIDESHOW = 1;

}  // namespace kiv::stub
