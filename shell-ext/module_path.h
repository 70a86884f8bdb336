// The library's own file and folder.
#pragma once

#include <string>

namespace kivshell {

// The full path of the library file, however long; empty when the system cannot give it. Throws
// std::bad_alloc.
std::wstring modulePath();

// The folder of the library file (the text before the last backslash of its path, or the whole
// path when it has none); empty when the path cannot be read. Throws std::bad_alloc.
std::wstring moduleDirectory();

}  // namespace kivshell
