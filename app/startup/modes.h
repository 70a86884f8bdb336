// The command-line modes of the desktop program: each runs its work as a Job behind a progress
// dialog, shows no main window and returns the process's exit status. Dialogs and message boxes
// have no parent. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include "startup/command_line.h"

namespace kivrel {

// Runs the mode of a command other than StartupMode::Window.
int runStartupMode(const StartupCommand& command);

// Writes the application icon file; 1 when it cannot be written whole, else 0.
int exportAppIcon(const QString& path);

// Extracts each archive beside itself (toFolder off) or into a new folder named after it, asking
// for the password as long as one is wrong. Stops at the first failure or cancel with 1.
int runExtract(const QStringList& archives, bool toFolder);

// Packs the items at once into "<first item's base name><ext>" beside the first item, under the
// first free name; ext is ".kiv" or ".zip".
int runQuickArchive(const QStringList& items, const QString& ext);

// Packs the items chosen in the new-archive dialog; 0 when the dialog is cancelled.
int runCompressMode(const QStringList& items);

// The first name for a quick archive that is free, also as the first volume "<name>.001".
QString freeArchivePath(const QString& firstItem, const QString& ext);

}  // namespace kivrel
