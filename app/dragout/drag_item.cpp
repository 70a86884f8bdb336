/*
 * Turns a selection of archive paths into the rows of a drag. Each selected path is compared with
 * every entry; the matches get a name cut to start at the selected item and a copy of the entry.
 * The rows are then sorted and stripped of duplicates, so overlapping selections yield one row per
 * name.
 */
#include "dragout/drag_item.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "common/paths.h"

namespace kivrel::dragout {

namespace {

bool safeName(std::string_view utf8) {
    try {
        return kiv::isSafeRelativePath(kiv::pathFromUtf8(utf8));
    } catch (const std::exception&) {
        return false;  // malformed UTF-8
    }
}

// The '/' after the prefix keeps a selected "docs" from also taking "docs2/a.txt".
bool belongsTo(const std::string& name, const std::string& selected) {
    return name == selected ||
           (name.size() > selected.size() && name.starts_with(selected) && name[selected.size()] == '/');
}

}  // namespace

std::vector<DragItem> buildDragItems(const std::vector<kiv::any::Entry>& entries,
                                     const QStringList& selectedPaths) {
    std::vector<DragItem> items;
    for (const QString& path : selectedPaths) {
        const std::string selected = path.toStdString();
        const std::size_t slash = selected.rfind('/');
        // Length of the parent folder with its slash: for "src/docs" it is 4, so "src/docs/a.txt"
        // becomes "docs/a.txt". Without a slash nothing is cut.
        const std::size_t parentLength = slash == std::string::npos ? 0 : slash + 1;
        for (const kiv::any::Entry& entry : entries) {
            if (!belongsTo(entry.name, selected)) {
                continue;
            }
            const std::string_view relative = std::string_view(entry.name).substr(parentLength);
            if (!safeName(entry.name) || !safeName(relative)) {
                continue;
            }
            std::u16string name =
                QString::fromUtf8(relative.data(), qsizetype(relative.size())).toStdU16String();
            std::replace(name.begin(), name.end(), u'/', u'\\');
            items.push_back({std::move(name), entry});
        }
    }
    // std::unique drops only neighbours, so the sort must come first; being stable, it keeps the
    // earliest added row of equal names.
    std::stable_sort(items.begin(), items.end(),
                     [](const DragItem& a, const DragItem& b) { return a.name < b.name; });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const DragItem& a, const DragItem& b) { return a.name == b.name; }),
                items.end());
    return items;
}

}  // namespace kivrel::dragout
