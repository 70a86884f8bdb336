/*
 * Holds two interfaces of one menu object and the popup menu it fills, so that initialize, query
 * and invoke act on the same object.
 */
#include "menu_session.h"

#include <stdexcept>

#include "drop_data_object.h"

namespace kivshell::test {

MenuSession::MenuSession(const ShellLibrary& library) : init_(library.createMenuObject()) {
    if (FAILED(init_->QueryInterface(IID_IContextMenu, contextMenu_.receiveVoid()))) {
        throw std::runtime_error("no IContextMenu");
    }
}

HRESULT MenuSession::initialize(const std::vector<std::wstring>& paths) {
    const auto data = DropDataObject::make(paths);
    return init_->Initialize(nullptr, data.get(), nullptr);
}

HRESULT MenuSession::query(UINT flags, UINT first, UINT last, UINT index) {
    return contextMenu_->QueryContextMenu(popup_.get(), index, first, last, flags);
}

HRESULT MenuSession::invoke(UINT_PTR verb) {
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    // A small number in place of a string pointer names the item by its offset from the first id.
    info.lpVerb = reinterpret_cast<LPCSTR>(verb);
    info.nShow = SW_SHOWNORMAL;
    return contextMenu_->InvokeCommand(&info);
}

std::vector<UINT> offsetsOf(const std::vector<MenuItem>& items) {
    std::vector<UINT> offsets;
    for (const auto& item : items) {
        // Id 102 gives offset 2; an id below kFirstId wraps round to a very large number.
        offsets.push_back(item.id - kFirstId);
    }
    return offsets;
}

}  // namespace kivshell::test
