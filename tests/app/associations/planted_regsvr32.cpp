// A program named regsvr32.exe for the program's and the current folder: it leaves "<itself>.ran"
// beside itself and reports success, as a planted one would.
#include <windows.h>

#include <fstream>
#include <string>

int wmain() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::ofstream(std::wstring(self, length) + L".ran") << "ran";
    return 0;
}
