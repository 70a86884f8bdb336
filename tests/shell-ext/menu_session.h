// One menu object driven as Explorer drives it: created through the factory, initialised with a
// data object for chosen paths, asked for its items in a popup menu.
#pragma once

#include <string>
#include <vector>

#include "menu_reader.h"
#include "shell_library.h"

namespace kivshell::test {

// The id range Explorer typically offers; the tests read ids back relative to its start.
inline constexpr UINT kFirstId = 100;
inline constexpr UINT kLastId = 0x7FFF;

class MenuSession {
  public:
    explicit MenuSession(const ShellLibrary& library);

    HRESULT initialize(const std::vector<std::wstring>& paths);
    HRESULT query(UINT flags = CMF_NORMAL, UINT first = kFirstId, UINT last = kLastId, UINT index = 0);
    HRESULT invoke(UINT_PTR verb);

    IContextMenu* menuInterface() const { return contextMenu_.get(); }
    IShellExtInit* initInterface() const { return init_.get(); }
    PopupMenu& popup() { return popup_; }
    std::vector<MenuItem> items() const { return readMenu(popup_.get()); }

  private:
    kiv::ComPtr<IShellExtInit> init_;
    kiv::ComPtr<IContextMenu> contextMenu_;
    PopupMenu popup_;
};

// The offsets of the items, in menu order.
std::vector<UINT> offsetsOf(const std::vector<MenuItem>& items);

}  // namespace kivshell::test
