// Dragging the selected entries out of the window: each drag extracts into a folder of its own,
// which stays until the window is destroyed since the drop target may read it after the drop.

#include <QCoreApplication>

#include "dragout/drag_out.h"
#include "platform/private_temp_root.h"
#include "window/main_window.h"

void MainWindow::startEntryDrag() {
    const QList<QString> paths = selectedEntryPaths();
    if (archivePath.isEmpty() || paths.isEmpty()) {
        return;
    }
    ++dragCounter;
    const QString tempDir = kivrel::privateTempPath(
        QStringLiteral("kivrel-dnd-%1-%2").arg(QCoreApplication::applicationPid()).arg(dragCounter));
    if (tempDir.isEmpty()) {
        return;  // no private folder to extract into
    }
    dragTempDirs.append(tempDir);
    kivrel::dragout::startDragOut(archivePath, password, entries, paths, tempDir);
}
