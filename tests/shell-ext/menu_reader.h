// Reads back what a handler put into a popup menu.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kivshell::test {

struct MenuItem {
    UINT id = 0;
    std::wstring text;
    HBITMAP bitmap = nullptr;
    UINT type = 0;   // MFT_ flags
    UINT state = 0;  // MFS_ flags
};

std::vector<MenuItem> readMenu(HMENU menu);

// A popup menu, destroyed with its owner.
class PopupMenu {
  public:
    PopupMenu() : menu_(CreatePopupMenu()) {}
    ~PopupMenu() { DestroyMenu(menu_); }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    HMENU get() const { return menu_; }
    // Appends a plain item, as other handlers would have.
    void append(UINT id, const wchar_t* text) { AppendMenuW(menu_, MF_STRING, id, text); }

  private:
    HMENU menu_;
};

}  // namespace kivshell::test
