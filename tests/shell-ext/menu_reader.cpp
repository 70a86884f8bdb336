/*
 * Walks a menu by position and copies what each item holds into a plain MenuItem, asking twice per
 * item because the text's length must be known before its buffer is made.
 */
#include "menu_reader.h"

namespace kivshell::test {

std::vector<MenuItem> readMenu(HMENU menu) {
    std::vector<MenuItem> items;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE | MIIM_STATE;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        MenuItem item;
        item.id = info.wID;
        item.bitmap = info.hbmpItem;
        item.type = info.fType;
        item.state = info.fState;
        // With no buffer given, the first call left the text's length in cch. "Open" gives 4, so
        // the buffer holds 5 with the zero.
        std::wstring text(info.cch + 1, L'\0');
        info.fMask = MIIM_STRING;
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        text.resize(info.cch);
        item.text = std::move(text);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace kivshell::test
