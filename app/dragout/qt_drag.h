// The drag of archive entries through Qt's own drag object, where the system has no OLE: a file
// list (text/uri-list) whose files are extracted only when the drop target asks for the list.
#pragma once

#include <QMimeData>
#include <QStringList>
#include <vector>

#include "dragout/drag_contents.h"
#include "dragout/drag_item.h"

namespace kivrel::dragout {

class DragFileList : public QMimeData {
  public:
    DragFileList(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                 const QString& tempDir);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // How often the drop target asked for the list.
    unsigned long dataRequests() const { return requests_; }

  protected:
    // Extracts every item on the first request for the list (again on a later one while that
    // failed) and answers the items at the top of the drag as local files; an empty list when a
    // file could not be extracted, so that no drop receives part of a folder as if it were whole.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    bool extractAll() const;
    QByteArray uriList() const;

    std::vector<DragItem> items_;
    mutable DragContents contents_;
    mutable bool extracted_ = false;
    mutable unsigned long requests_ = 0;
};

}  // namespace kivrel::dragout
