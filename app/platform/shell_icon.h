// The desktop shell's icon for a folder or for a file type. GUI thread only.
#pragma once

#include <QIcon>
#include <QString>

namespace kivrel {

// ext is a file extension without its dot (empty for a file without one); folder asks for the
// folder icon and ignores ext. A null icon when the shell has none. On Windows the shell answers
// from the type alone (no file is touched); elsewhere the icon theme is asked by MIME type.
QIcon shellIcon(const QString& ext, bool folder);

}  // namespace kivrel
