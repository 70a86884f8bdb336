#include "dragout/qt_drag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QPointer>
#include <QUrl>
#include <system_error>

#include "dragout/drag_out.h"
#include "platform/native_path.h"

namespace kivrel::dragout {

namespace fs = std::filesystem;

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// The entry's path down to the element that the drag names at its top (src/docs for the item
// docs\a.txt of the entry src/docs/a.txt).
std::string topPath(const DragItem& item) {
    // The relative name is the tail of the entry's name, with one-byte '/' turned into '\'.
    const std::size_t relativeBytes = QString::fromStdU16String(item.name).toUtf8().size();
    const std::size_t prefix = item.entry.name.size() - relativeBytes;
    const std::size_t slash = item.entry.name.find('/', prefix);
    return item.entry.name.substr(0, slash);
}

}  // namespace

DragFileList::DragFileList(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                           const QString& tempDir)
    : items_(std::move(items)),
      contents_(platform::nativePath(archivePath), password.toStdString(), platform::nativePath(tempDir)) {}

QStringList DragFileList::formats() const {
    return {kUriList};
}

bool DragFileList::hasFormat(const QString& mimeType) const {
    return mimeType == kUriList;
}

QVariant DragFileList::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType != kUriList) {
        return {};
    }
    ++requests_;
    if (!extracted_) {
        extracted_ = extractAll();
    }
    return extracted_ ? uriList() : QByteArray();
}

bool DragFileList::extractAll() const {
    for (const DragItem& item : items_) {
        if (item.entry.isDir) {
            const std::optional<fs::path> folder = contents_.placeInside(item.entry.name);
            std::error_code error;
            if (!folder || (fs::create_directories(*folder, error), error)) {
                return false;
            }
        } else if (!contents_.fileFor(item.entry)) {
            return false;
        }
    }
    return true;
}

QByteArray DragFileList::uriList() const {
    QStringList tops;
    for (const DragItem& item : items_) {
        const QString top = QString::fromStdString(topPath(item));
        if (!tops.contains(top)) {
            tops.append(top);
        }
    }
    QByteArray list;
    for (const QString& top : tops) {
        const std::optional<fs::path> place = contents_.placeInside(top.toStdString());
        if (place) {
            list += QUrl::fromLocalFile(QString::fromStdString(place->string())).toEncoded() + "\r\n";
        }
    }
    return list;
}

DragOutcome runPlatformDrag(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                            const QString& tempDir) {
    // Qt deletes the drag and its data once the drop target is done with them, which may be after
    // exec returns; the application outlives both.
    auto* drag = new QDrag(QCoreApplication::instance());
    QPointer<DragFileList> data = new DragFileList(archivePath, password, std::move(items), tempDir);
    drag->setMimeData(data);
    const bool copied = drag->exec(Qt::CopyAction) == Qt::CopyAction;
    DragOutcome outcome;
    outcome.result = copied ? kDragDropped : kDragCancelled;
    outcome.effect = copied ? 1 : 0;
    outcome.dataRequests = data ? data->dataRequests() : 0;
    return outcome;
}

}  // namespace kivrel::dragout
