// Starting the desktop program.
#pragma once

#include <string>

namespace kivshell {

// Starts Kivrel.exe from the library's own folder with the given arguments, in the caller's
// current folder and environment, and does not wait for it. Nothing happens when it cannot start
// (missing program, over-long command line) or when the library cannot learn its own folder.
// Throws std::bad_alloc.
void launchGui(const std::wstring& arguments);

}  // namespace kivshell
