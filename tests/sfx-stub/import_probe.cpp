// A program that imports WinHTTP directly, for the import-table check to refuse.
#include <windows.h>
#include <winhttp.h>

int main() {
    return WinHttpCheckPlatform() ? 0 : 1;
}
