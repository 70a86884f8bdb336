// The Explorer context-menu handler: takes the selection, adds the archive commands, and starts the
// desktop program for the chosen one. Used on the thread that created it (apartment model).
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/windows_com_object.h"
#include "gdi_handles.h"
#include "module_state.h"

namespace kivshell {

class KivContextMenu final : public kiv::WindowsComObject<KivContextMenu, IShellExtInit, IContextMenu> {
  public:
    // Counts itself in objectCount for its whole life.
    KivContextMenu() noexcept;
    KivContextMenu(const KivContextMenu&) = delete;
    KivContextMenu& operator=(const KivContextMenu&) = delete;

    // IShellExtInit. Replaces the selection with data's CF_HDROP list.
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY progIdKey) noexcept override;

    // IContextMenu.
    STDMETHODIMP QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT flags) noexcept override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept override;
    STDMETHODIMP GetCommandString(UINT_PTR command, UINT type, UINT* reserved, CHAR* name,
                                  UINT size) noexcept override;

  private:
    friend class kiv::WindowsComObject<KivContextMenu, IShellExtInit, IContextMenu>;
    virtual ~KivContextMenu();

    HRESULT initialize(IDataObject* data);
    HRESULT queryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst);
    HRESULT invokeCommand(const CMINVOKECOMMANDINFO* info) const;

    LiveObject live_;                  // counted in objectCount for the whole life
    std::vector<std::wstring> paths_;  // the selection, in the shell's order
    bool allArchives_ = false;         // every path an existing file with an archive extension
    BitmapHandle menuBitmap_;          // made by the first QueryContextMenu that manages to
};

}  // namespace kivshell
