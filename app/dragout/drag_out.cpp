/*
 * Builds the rows of a drag, hands them to the platform's drag loop, and reduces the outcome to
 * dropped or not, with an optional log line on the way.
 */
#include "dragout/drag_out.h"

#include <QDir>
#include <QFile>

namespace kivrel::dragout {

bool startDragOut(const QString& archivePath, const QString& password,
                  const std::vector<kiv::any::Entry>& entries, const QStringList& selectedPaths,
                  const QString& tempDir) {
    // Done before the folder is created, so a drag without rows leaves nothing on disk.
    std::vector<DragItem> items = buildDragItems(entries, selectedPaths);
    if (items.empty()) {
        return false;
    }
    QDir().mkpath(tempDir);
    const DragOutcome outcome = runPlatformDrag(archivePath, password, std::move(items), tempDir);
    logDragOutcome(outcome);
    return outcome.result == kDragDropped;
}

void logDragOutcome(const DragOutcome& outcome) {
    if (!qEnvironmentVariableIsSet("KIVREL_DND_LOG")) {
        return;
    }
    QFile log(QDir::temp().filePath(QStringLiteral("kv-dragout.log")));
    if (!log.open(QIODevice::Append)) {
        return;
    }
    // The result is written in hexadecimal: a drop reads hr=0x40100, a cancelled drag hr=0x40101.
    log.write(QStringLiteral("DoDragDrop hr=0x%1 effect=%2 items=%3\n")
                  .arg(QString::number(quint32(outcome.result), 16))
                  .arg(outcome.effect)
                  .arg(outcome.dataRequests)
                  .toUtf8());
}

}  // namespace kivrel::dragout
