// What the registry says about a file's type.
#pragma once

#include <string_view>

namespace kivshell {

// True when the default value of HKEY_CLASSES_ROOT\<extension> (the text from the path's last '.',
// case kept) is a string that begins with "Kivrel." (case-sensitive): the desktop program's own
// ProgID, whose verbs Explorer shows already. Any failure to read it counts as false.
bool hasKivProgId(std::wstring_view path);

}  // namespace kivshell
