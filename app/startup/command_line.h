// What the desktop program was started to do, read from its argument list (element 0 is the
// program). An option counts only as element 1, compared whole and case-sensitively, and only with
// its operand; anything else opens the main window.
#pragma once

#include <QString>
#include <QStringList>

namespace kivrel {

enum class StartupMode {
    ExportIcon,
    ExtractHere,
    ExtractToFolder,
    QuickKiv,
    QuickZip,
    Compress,
    RegisterAssociations,
    UnregisterAssociations,
    Window,
};

struct StartupCommand {
    StartupMode mode = StartupMode::Window;
    // ExportIcon: the icon file. Extract: the archives. Quick and Compress: the items.
    // RegisterAssociations: the extensions. Window: the archive to open, when there is one.
    QStringList operands;
    bool associationDialog = false;  // Window: "--assoc-dialog" anywhere, which opens no archive
};

StartupCommand parseStartupCommand(const QStringList& arguments);

}  // namespace kivrel
