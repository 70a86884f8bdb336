#include "common/entry_name_check.h"

#include "common/errors.h"
#include "common/paths.h"

#include <system_error>

namespace kiv {

namespace {

// A Linux file name need not be UTF-8; stored as it is, no reader could extract it. The
// conversion raises its system error for it.
bool passes(const std::string& name) {
    return !name.empty() && name.size() <= kMaxEntryNameLength && isSafeRelativePath(pathFromUtf8(name));
}

}  // namespace

void checkEntryName(const std::string& name) {
    if (!passes(name)) {
        throw KivError("bad entry path: " + name);
    }
}

bool isAcceptedEntryName(const std::string& name) {
    try {
        return passes(name);
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace kiv
