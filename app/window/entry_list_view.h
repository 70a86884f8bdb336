// The entry list: a plain tree view whose drag start is handed to the window, which decides what
// a drag of archive entries carries.
#pragma once

#include <QTreeView>
#include <functional>

class EntryListView : public QTreeView {
  public:
    explicit EntryListView(QWidget* parent = nullptr) : QTreeView(parent) {}

    std::function<void()> onStartDrag;

  protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
