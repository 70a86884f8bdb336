// Creating a folder that only the current user can open. Any thread.
#pragma once

#include <QString>

namespace kivrel {

// Creates the folder at path, which must not exist yet (an existing file or folder, also a link,
// makes it fail): mode 0700 on POSIX systems; on Windows a protected access list that grants the
// current user alone full control. False on any failure.
bool createPrivateFolder(const QString& path);

}  // namespace kivrel
