// Listens, in this process, for the shell's notification that file associations changed, as
// Explorer listens for it.
#pragma once

#include <windows.h>

namespace kivshell::test {

class AssociationChanges {
  public:
    AssociationChanges();
    ~AssociationChanges();
    AssociationChanges(const AssociationChanges&) = delete;
    AssociationChanges& operator=(const AssociationChanges&) = delete;

    // How many notifications have arrived so far (delivers what is waiting first).
    unsigned count();

  private:
    static LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    unsigned count_ = 0;
    HWND window_ = nullptr;
    ULONG registration_ = 0;
};

}  // namespace kivshell::test
