// The rules for names the user types for entries of the open archive (a new folder, a renamed
// entry) and the path arithmetic on '/'-separated entry paths. Pure; GUI thread (the refusals are
// translated).
#pragma once

#include <QString>

namespace kivrel {

// The refusal shown for a new folder's (trimmed) name, or an empty text when it may be used.
QString folderNameRefusal(const QString& name);

// The refusal shown for a new name as typed in the rename dialog, or an empty text.
QString renameRefusal(const QString& answer);

// "docs/img/a.txt" -> "docs/img"; a name at the root has the empty parent.
QString parentPath(const QString& path);
// "docs/img/a.txt" -> "a.txt"; a name at the root is its own base name.
QString baseName(const QString& path);
// The entry path of name inside folder (empty folder = the root).
QString childPath(const QString& folder, const QString& name);

}  // namespace kivrel
