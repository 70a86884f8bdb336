// Reads the main window's state for the tests.
#pragma once

#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>

#include "window/drop_overlay.h"
#include "window/empty_state_widget.h"
#include "window/entry_list_view.h"
#include "window/entry_menu.h"
#include "window/main_window.h"

class MainWindowProbe {
  public:
    explicit MainWindowProbe(MainWindow& window) : w(window) {}

    const QString& archivePath() const { return w.archivePath; }
    const QString& password() const { return w.password; }
    const kiv::any::ArchiveSummary& summary() const { return w.summary; }
    std::vector<kiv::any::Entry>& entries() { return w.entries; }
    void setArchivePath(const QString& path) { w.archivePath = path; }
    const QString& currentFolder() const { return w.currentFolder; }
    // By folder path: the paths of its sub-folders (folders without any left out), its files, and
    // the tree rows made so far.
    QHash<QString, QList<QString>> childFolders() const;
    QHash<QString, QList<int>> folderEntries() const;
    QHash<QString, QStandardItem*> folderItems() const;
    const kivrel::FolderIndex& folderIndex() const { return w.folderIndex; }
    QStandardItemModel* folderModel() const { return w.folderModel; }
    QStandardItemModel* entryModel() const { return w.entryModel; }
    QTreeView* folderTree() const { return w.folderTree; }
    EntryListView* entryList() const { return w.entryList; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QLabel* infoLabel() const { return w.infoLabel; }
    QWidget* currentPage() const;
    QWidget* splitterPage() const;
    QSystemTrayIcon* tray() const { return w.tray; }
    QList<QString>& dragTempDirs() { return w.dragTempDirs; }
    DropOverlay* dropOverlay() const { return w.dropOverlay; }
    EmptyStateWidget* emptyState() const { return w.emptyState; }
    std::unique_ptr<EntryMenu> entryMenuAt(const QPoint& pos) { return w.entryMenuAt(pos); }

    // Selects exactly the rows of the list whose name (column 0) is listed; false when one is missing.
    bool selectRows(const QStringList& names) const;
    // The centre of the row with this name in the list's viewport; (-1, -1) when there is none.
    QPoint rowCentre(const QString& name) const;

    // The list's rows as "name|size|type|time" lines.
    QStringList rows() const;

  private:
    MainWindow& w;
};
