// Icons of the entry list and the folder tree, asked from the shell once per file type and once
// for folders, then kept for the life of the process. GUI thread only.
#pragma once

#include <QIcon>
#include <QString>

namespace kivrel {

// The icon of a file named name, by its extension (the text after the last '.', in lower case; a
// leading '.' counts, so .profile has the extension profile); ":/icons/file.svg" when the shell
// has none.
const QIcon& iconForFile(const QString& name);

// The shell's folder icon, or ":/icons/folder-filled.svg" when it has none.
const QIcon& folderIcon();

}  // namespace kivrel
