// The one check for the name an entry is written under, whatever the format and whether the
// archive is new or edited: a name that extraction would refuse is refused before anything is
// written, so that no archive is made that cannot be extracted again.
#pragma once

#include <cstddef>
#include <string>

namespace kiv {

// The longest name any of the written formats stores (a 16-bit length in each).
inline constexpr std::size_t kMaxEntryNameLength = 65535;

// kiv::KivError "bad entry path: " + name for a name that is empty, longer than
// kMaxEntryNameLength bytes, or one that isSafeRelativePath refuses; malformed UTF-8 raises the
// conversion's std::system_error.
void checkEntryName(const std::string& name);

// Whether checkEntryName takes the name, for a front end that refuses a name before it asks for
// anything to be written; malformed UTF-8 gives false here.
bool isAcceptedEntryName(const std::string& name);

}  // namespace kiv
