// What the install worker posts to the installer window. Plain numbers, so they need no system header.
#pragma once

namespace kiv::stub {

// The wparam of WM_SFX_PHASE.
enum InstallPhase : int { kPhaseDownload = 0, kPhaseVerify = 1, kPhaseExtract = 2 };

inline constexpr unsigned kWmSfxProgress = 0x8001;  // WM_APP + 1; wparam: per mille, 0..1000
inline constexpr unsigned kWmSfxDone = 0x8002;      // WM_APP + 2; wparam: 1 success, 0 failure
inline constexpr unsigned kWmSfxPhase = 0x8003;     // WM_APP + 3; wparam: InstallPhase

}  // namespace kiv::stub

#define WM_SFX_PROGRESS (::kiv::stub::kWmSfxProgress)
#define WM_SFX_DONE (::kiv::stub::kWmSfxDone)
#define WM_SFX_PHASE (::kiv::stub::kWmSfxPhase)
