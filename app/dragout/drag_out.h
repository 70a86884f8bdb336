// Dragging entries of the open archive out of the window into Explorer or a file manager. Nothing
// is extracted when the drag starts; each file is extracted into the drag's folder when the drop
// target asks for it. GUI thread only: the drag runs its own modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "common/entry.h"
#include "dragout/drag_item.h"

namespace kivrel::dragout {

// Runs one complete drag of the selected paths and returns true when it ended in a drop. No item
// to drag: false at once. tempDir is created and receives the extracted files; it is left for the
// caller to remove.
bool startDragOut(const QString& archivePath, const QString& password,
                  const std::vector<kiv::any::Entry>& entries, const QStringList& selectedPaths,
                  const QString& tempDir);

// How a drag ended, in the system's drag-and-drop terms.
struct DragOutcome {
    unsigned long result = 0;        // DRAGDROP_S_DROP, DRAGDROP_S_CANCEL or a failure code
    unsigned long effect = 0;        // the drop effect: 1 for a copy, 0 for none
    unsigned long dataRequests = 0;  // data asked for by the drop target
};
inline constexpr unsigned long kDragDropped = 0x40100;
inline constexpr unsigned long kDragCancelled = 0x40101;

// The platform's drag of these items (OLE on Windows, Qt's own drag elsewhere).
DragOutcome runPlatformDrag(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                            const QString& tempDir);

// With KIVREL_DND_LOG set, one line about the drag appended to kv-dragout.log in the temporary
// folder; silent when that file cannot be opened.
void logDragOutcome(const DragOutcome& outcome);

}  // namespace kivrel::dragout
