// The file list that Explorer hands over as CF_HDROP.
#pragma once

#include <objidl.h>

#include <string>
#include <vector>

namespace kivshell {

// Appends to paths every path of data's CF_HDROP list (HGLOBAL medium), in its order and at full
// length; an entry that cannot be read is skipped. Returns false when data offers no such list.
// Throws std::bad_alloc (the medium is released in any case).
bool readDropPaths(IDataObject* data, std::vector<std::wstring>& paths);

}  // namespace kivshell
