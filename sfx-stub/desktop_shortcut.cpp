/*
 * Builds the shortcut with the shell's link object and saves it to the desktop folder. Each step
 * that is checked returns false when it fails, and the object's destructors do the cleaning up.
 */
#include "desktop_shortcut.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include "com_apartment.h"
#include "common/com_ptr.h"
#include "file_names.h"

namespace kiv::stub {
namespace {

using kiv::ComPtr;

std::filesystem::path desktopFolder() {
    PWSTR folder = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder);
    std::filesystem::path path;
    if (SUCCEEDED(result) && folder != nullptr) {
        path = folder;
    }
    // The string must be freed whether or not the call succeeded, and CoTaskMemFree accepts null.
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

bool createDesktopShortcut(const std::filesystem::path& target, const InstallerConfig& config,
                           const std::filesystem::path& folder) {
    const std::filesystem::path desktop = desktopFolder();
    if (desktop.empty()) {
        return false;
    }
    const std::filesystem::path link = desktop / shortcutFileName(config.name);
    // Declared before the COM pointers so that it is destroyed after them: interfaces have to be
    // released before CoUninitialize runs.
    const ComApartment apartment;
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.receiveVoid()))) {
        return false;
    }
    shellLink->SetPath(target.c_str());
    shellLink->SetWorkingDirectory(folder.c_str());
    ComPtr<IPersistFile> file;
    // IShellLinkW only holds the link's settings; writing the .lnk file goes through the same
    // object's IPersistFile.
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, file.receiveVoid()))) {
        return false;
    }
    return SUCCEEDED(file->Save(link.c_str(), TRUE));
}

}  // namespace kiv::stub
