// What the library keeps for its whole time in a process: its module handle and the count that
// decides whether it may be unloaded.
#pragma once

#include <windows.h>

namespace kivshell {

// The library's module handle, stored once when it is loaded, before any other entry point runs.
extern HINSTANCE dllInstance;

// Live objects (context menus and class factories) plus outstanding server locks; changed only by
// interlocked increment and decrement, on any thread.
extern LONG objectCount;

// One count in objectCount for as long as it lives: every object the library hands out holds one,
// so the library is never unloaded under a reference a client still holds.
class LiveObject {
  public:
    LiveObject() noexcept { InterlockedIncrement(&objectCount); }
    ~LiveObject() { InterlockedDecrement(&objectCount); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
};

// The class served by the library.
// {6D3F0A52-91C4-4E27-8B5D-3A7E1C9F0462}
inline constexpr CLSID kKivContextMenuClsid = {
    0x6D3F0A52, 0x91C4, 0x4E27, {0x8B, 0x5D, 0x3A, 0x7E, 0x1C, 0x9F, 0x04, 0x62}};
// The same CLSID as the registry writes it (upper-case, braces, 38 characters).
inline constexpr wchar_t kKivContextMenuClsidText[] = L"{6D3F0A52-91C4-4E27-8B5D-3A7E1C9F0462}";

}  // namespace kivshell
