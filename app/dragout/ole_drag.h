// The two COM objects of an OLE drag of archive entries: the data object that offers the shell's
// virtual-file formats "FileGroupDescriptorW" and "FileContents", and the drop source. Windows only.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <QString>
#include <vector>

#include "dragout/drag_item.h"

namespace kivrel::dragout {

// Each comes with its first reference, which the caller releases.
IDataObject* createDragData(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                            const QString& tempDir);
IDropSource* createDropSource();

}  // namespace kivrel::dragout
