// Reads the main window's state for the tests.
#pragma once

#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>

#include "window/entry_list_view.h"
#include "window/main_window.h"

// Keeps only a reference, so a probe must not outlive its window. Nothing is copied when it is
// made: each call reads the window as it is at that moment, so one probe can serve before and
// after an action.
class MainWindowProbe {
  public:
    explicit MainWindowProbe(MainWindow& window) : w(window) {}

    const QString& archivePath() const { return w.archivePath; }
    const QString& password() const { return w.password; }
    const kiv::any::ArchiveSummary& summary() const { return w.summary; }
    // Not const: a test can change the entries in place, which does not by itself rebuild the
    // models.
    std::vector<kiv::any::Entry>& entries() { return w.entries; }
    // Sets the field alone; no archive is opened and the view stays as it was.
    void setArchivePath(const QString& path) { w.archivePath = path; }
    const QString& currentFolder() const { return w.currentFolder; }
    const QHash<QString, QList<QString>>& childFolders() const { return w.childFolders; }
    const QHash<QString, QList<int>>& folderEntries() const { return w.folderEntries; }
    const QHash<QString, QStandardItem*>& folderItems() const { return w.folderItems; }
    QStandardItemModel* folderModel() const { return w.folderModel; }
    QStandardItemModel* entryModel() const { return w.entryModel; }
    QTreeView* folderTree() const { return w.folderTree; }
    EntryListView* entryList() const { return w.entryList; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QLabel* infoLabel() const { return w.infoLabel; }
    QWidget* currentPage() const;
    QWidget* splitterPage() const;
    QSystemTrayIcon* tray() const { return w.tray; }
    // Also open to changes, so a test can add or remove folders itself.
    QList<QString>& dragTempDirs() { return w.dragTempDirs; }

    // The list's rows as "name|size|type|time" lines.
    QStringList rows() const;

  private:
    MainWindow& w;
};
