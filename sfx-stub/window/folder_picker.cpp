/*
 * Runs the shell's file dialog in folder mode and blocks until it closes; a failure at a checked
 * step gives the same empty result as a cancel.
 */
#include "window/folder_picker.h"

#include <shobjidl.h>

#include "common/com_ptr.h"

namespace kiv::stub {

std::optional<std::wstring> pickFolder(HWND owner) {
    kiv::ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                dialog.receiveVoid()))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    // The dialog's default options are read first, so that FOS_PICKFOLDERS is added to them
    // instead of replacing them.
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS);
    if (dialog->Show(owner) != S_OK) {
        return std::nullopt;
    }
    kiv::ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.receive())) || !item) {
        return std::nullopt;
    }
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) {
        return std::nullopt;
    }
    // The shell allocated this string, so it is copied before being freed.
    std::wstring picked = path;
    CoTaskMemFree(path);
    return picked;
}

}  // namespace kiv::stub
