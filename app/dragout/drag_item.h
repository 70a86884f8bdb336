// The rows of one drag of archive entries out of the window: each selected file or folder with
// everything below it, named relative to the folder that holds the selection.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "common/entry.h"

namespace kivrel::dragout {

struct DragItem {
    // Relative to the folder holding the selected item, '\' separators (docs\img\a.png).
    std::u16string name;
    // A copy of the entry: a drop target may hold the data after the window's list has changed.
    kiv::any::Entry entry;
};

// For each selected archive path ('/' separators) every entry equal to it or below it, sorted by
// name in UTF-16 code units with equal names kept once, so a folder comes before its contents.
// An entry whose full or relative name could leave a folder is left out: the drop target creates
// the relative name below its folder and the content is extracted at the full name.
std::vector<DragItem> buildDragItems(const std::vector<kiv::any::Entry>& entries,
                                     const QStringList& selectedPaths);

}  // namespace kivrel::dragout
