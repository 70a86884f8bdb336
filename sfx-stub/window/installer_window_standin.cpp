// Until the window exists: the installer says that it can only install silently.
#include <windows.h>

#include "window/installer_window.h"

namespace kiv::stub {

int runInstallerWindow(const InstallerData& data, int /*showCommand*/) {
    const std::wstring title = data.config.name + L" 설치";
    MessageBoxW(nullptr, L"이 설치 프로그램은 지금은 /S 로만 설치할 수 있습니다.", title.c_str(),
                MB_ICONINFORMATION);
    return 0;
}

}  // namespace kiv::stub
