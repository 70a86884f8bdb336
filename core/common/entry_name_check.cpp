#include "common/entry_name_check.h"

#include "common/errors.h"
#include "common/paths.h"

namespace kiv {

void checkEntryName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEntryNameLength) {
        throw KivError("bad entry path: " + name);
    }
    // A Linux file name need not be UTF-8; stored as it is, no reader could extract it. The
    // conversion raises its system error for it.
    if (!isSafeRelativePath(pathFromUtf8(name))) {
        throw KivError("bad entry path: " + name);
    }
}

}  // namespace kiv
