// The one window of the desktop program: a start page until an archive opens, then the folder tree
// and the entry list of that archive. It owns the open-archive state that every command reads; only
// openArchive replaces it, all at once. GUI thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "any/reader.h"
#include "common/entry.h"
#include "jobs/job.h"
#include "window/folder_tree_index.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;
class QLabel;
class QModelIndex;
class QPoint;
class QSplitter;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QSystemTrayIcon;
class QTreeView;
class DropOverlay;
class EmptyStateWidget;
class EntryListView;
class Updater;
struct EntryMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow();
    // Removes the process's private temporary root (view, scan, drag-out and update folders) and
    // any drag-out folder recorded outside it; never fails.
    ~MainWindow() override;

    // Lists the archive on the GUI thread, asking for a password as long as it needs one. Success
    // replaces the open-archive state and shows its root; failure leaves everything as it was.
    void openArchive(const QString& path);
    void openArchiveDialog();
    // True when an archive is open and its kind can be changed; otherwise says why and returns false.
    bool ensureEditable();

    // Indexes `entries` and shows the root; throws std::bad_alloc, leaving the old index shown.
    void rebuildIndex();
    void showFolder(const QString& folder, bool selectInTree);
    void activateEntry(const QModelIndex& index);
    QList<QString> selectedEntryPaths() const;

    void notify(const QString& text);
    void checkUpdatesAtStart();
    void showAbout();
    void updateSelectionStatus();
    void showPreferences();

    // The new-archive dialog for these files and folders, the archive made, then opened here.
    void newArchive();
    void startCompress(const QList<QString>& files);

    // The installer dialog, then the installer built as a job.
    void makeInstaller();

    void showAssociationDialog();
    // Drags the selected entries out of the window (the entry list starts it).
    void startEntryDrag();

    // The commands on the open archive: each runs one job through runAndReport.
    void extractCurrent();
    void extractSelected();
    void pickFilesToAdd();
    void addFilesToArchive(const QList<QString>& files);
    void deleteSelected();
    void newFolderHere();
    void renameSelected();
    void runEntry(const QString& entryPath);
    void showEntryMenu(const QPoint& pos);
    void scanArchive();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Runs the job behind a progress dialog titled `title`. True when it was done; a cancel only sets
    // the status text, a failure shows a warning made of failTitle and the job's error.
    bool runAndReport(const QString& title, const QString& failTitle, Job job);
    // Reopens the archive after an edit and shows folder again when it still exists, else the root.
    void reopenShowing(const QString& folder);
    QString askDestination();
    std::unique_ptr<EntryMenu> entryMenuAt(const QPoint& pos);
    bool dropAddsToArchive() const;

    void createMenus();
    // Shows folderIndex from its root: the tree's first rows and the root's list.
    void showIndex();
    // Gives a tree row the rows of its sub-folders, once.
    void addFolderRows(QStandardItem* item);
    // The folder's tree row, with the rows above it made where missing.
    QStandardItem* folderRowMade(int folder);
    void onTreeExpanded(const QModelIndex& index);
    void onTreeCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    bool entryPathLess(int a, int b) const;

    QStackedWidget* stack = nullptr;
    EmptyStateWidget* emptyState = nullptr;
    QSplitter* splitter = nullptr;
    QTreeView* folderTree = nullptr;
    EntryListView* entryList = nullptr;
    QStandardItemModel* folderModel = nullptr;
    QStandardItemModel* entryModel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* infoLabel = nullptr;
    Updater* updater = nullptr;
    DropOverlay* dropOverlay = nullptr;
    QSystemTrayIcon* tray = nullptr;

    QString archivePath;
    QString password;
    kiv::any::ArchiveSummary summary;
    std::vector<kiv::any::Entry> entries;
    QString currentFolder;
    bool syncingTree = false;
    kivrel::FolderIndex folderIndex;
    // The tree's rows made so far, by folder: a folder's row gets the rows of its sub-folders when
    // it is first shown or expanded, so a deep archive never makes a deep tree of rows at once.
    QHash<int, QStandardItem*> folderItems;
    QList<QString> dragTempDirs;
    int dragCounter = 0;

    friend class MainWindowProbe;  // tests read the state through it
};
