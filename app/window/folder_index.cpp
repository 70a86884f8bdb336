// The folder index built from the flat entry list, the folder tree and the entry list of one folder.

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <string_view>

#include "window/entry_icons.h"
#include "window/entry_list_view.h"
#include "window/format_size.h"
#include "window/main_window.h"

using kivrel::folderIcon;
using kivrel::formatSize;
using kivrel::iconForFile;

namespace {

// "docs/img" gives "docs", and "docs" gives the empty string, which is the root's key in all the
// folder maps.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// The part of path below folder: its last component for every direct child of folder.
QString nameBelow(const QString& folder, const QString& path) {
    return path.mid(folder.isEmpty() ? 0 : folder.size() + 1);
}

QString fromUtf8(const std::string& name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString typeText(bool isDir, const QString& name) {
    if (isDir) {
        return QObject::tr("폴더");
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not start an extension here: ".profile" is typed as a plain file, while
    // "a.txt" becomes "TXT" plus the word for file.
    if (dot > 0) {
        return name.mid(dot + 1).toUpper() + QObject::tr(" 파일");
    }
    return QObject::tr("파일");
}

}  // namespace

// Both arguments are positions in entries and must be in range.
bool MainWindow::entryPathLess(int a, int b) const {
    // Byte order of the UTF-8 names: std::string_view compares as unsigned char.
    return std::string_view(entries[static_cast<std::size_t>(a)].name) <
           std::string_view(entries[static_cast<std::size_t>(b)].name);
}

// Derives the folder maps and the tree from entries, then shows the root. The maps hold positions
// in entries, so this must run again whenever that list changes, and archivePath must already be
// set because it names the root item.
void MainWindow::rebuildIndex() {
    childFolders.clear();
    folderEntries.clear();
    // These pointers are not owned; the model deletes the items when its rows are removed below.
    folderItems.clear();
    folderDirEntry.clear();
    folderModel->removeRows(0, folderModel->rowCount());

    QSet<QString> folders;
    // Stops at the first folder already known: every known folder has all its ancestors known.
    const auto addChain = [&folders](QString f) {
        while (!f.isEmpty() && !folders.contains(f)) {
            folders.insert(f);
            f = parentOf(f);
        }
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString p = fromUtf8(entries[i].name);
        if (entries[i].isDir) {
            // Folders may exist only as part of a file's path. With "docs/img/a.txt" alone, the
            // file branch adds "docs/img" and "docs", and files the entry under "docs/img".
            addChain(p);
            // When a folder is listed twice, the first entry supplies its modification time.
            if (!folderDirEntry.contains(p)) {
                folderDirEntry.insert(p, static_cast<int>(i));
            }
        } else {
            const QString parent = parentOf(p);
            addChain(parent);
            folderEntries[parent].append(static_cast<int>(i));
        }
    }
    for (const QString& f : folders) {
        childFolders[parentOf(f)].append(f);
    }
    // The set has no order of its own, so the children need sorting to give a stable tree and
    // list.
    for (QList<QString>& children : childFolders) {
        std::sort(children.begin(), children.end());
    }

    auto* root =
        new QStandardItem(QIcon(QStringLiteral(":/icons/archive.svg")), QFileInfo(archivePath).fileName());
    root->setData(QString(), Qt::UserRole);
    folderModel->appendRow(root);
    folderItems.insert(QString(), root);

    // Goes depth first, one level of recursion per folder level. It is a std::function because the
    // lambda has to call itself by name.
    const std::function<void(const QString&, QStandardItem*)> addFolderChildren = [&](const QString& parent,
                                                                                      QStandardItem* item) {
        const auto children = childFolders.constFind(parent);
        if (children == childFolders.constEnd()) {
            return;
        }
        for (const QString& c : *children) {
            auto* child = new QStandardItem(folderIcon(), nameBelow(parent, c));
            child->setData(c, Qt::UserRole);
            // Appending hands ownership to the parent item; folderItems merely remembers where the
            // folder's item is.
            item->appendRow(child);
            folderItems.insert(c, child);
            addFolderChildren(c, child);
        }
    };
    addFolderChildren(QString(), root);

    folderTree->collapseAll();
    folderTree->expand(root->index());
    stack->setCurrentWidget(splitter);
    showFolder(QString(), true);
}

// Refills the list with the subfolders first, then the files of one folder. Pass selectInTree as
// false when the tree itself caused the change, since its current item is already right.
void MainWindow::showFolder(const QString& folder, bool selectInTree) {
    currentFolder = folder;
    entryModel->removeRows(0, entryModel->rowCount());

    const auto addEntryRow = [this, &folder](const QString& path, bool isDir, std::uint64_t size,
                                             std::int64_t mtimeMs) {
        const QString name = nameBelow(folder, path);
        auto* nameItem = new QStandardItem(isDir ? folderIcon() : iconForFile(name), name);
        // Column 0 carries the row's data for the rest of the window: full path, folder flag and
        // size in bytes. Selection, menu and status code read these roles, not the displayed text.
        nameItem->setData(path, Qt::UserRole);
        nameItem->setData(isDir, Qt::UserRole + 1);
        nameItem->setData(QVariant::fromValue<qulonglong>(size), Qt::UserRole + 2);
        auto* sizeItem = new QStandardItem(isDir ? QString() : formatSize(size));
        sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* typeItem = new QStandardItem(typeText(isDir, name));
        // A time of zero or less counts as unknown and leaves the cell blank.
        auto* timeItem = new QStandardItem(mtimeMs <= 0 ? QString()
                                                        : QDateTime::fromMSecsSinceEpoch(mtimeMs).toString(
                                                              QStringLiteral("yyyy-MM-dd HH:mm")));
        entryModel->appendRow({nameItem, sizeItem, typeItem, timeItem});
    };

    for (const QString& c : childFolders.value(folder)) {
        // A folder known only from the paths of its files has no entry of its own; -1 then leads
        // to a blank time.
        const int dirEntry = folderDirEntry.value(c, -1);
        addEntryRow(c, true, 0, dirEntry < 0 ? 0 : entries[static_cast<std::size_t>(dirEntry)].mtimeMs);
    }
    // Sorting works on a copy, so the index keeps the archive's order.
    QList<int> files = folderEntries.value(folder);
    std::sort(files.begin(), files.end(), [this](int a, int b) { return entryPathLess(a, b); });
    for (const int i : files) {
        const kiv::any::Entry& entry = entries[static_cast<std::size_t>(i)];
        addEntryRow(fromUtf8(entry.name), false, entry.size, entry.mtimeMs);
    }

    if (selectInTree) {
        // An unknown folder yields null here, and the tree keeps its current item.
        if (QStandardItem* item = folderItems.value(folder)) {
            // Setting the current index fires onTreeCurrentChanged at once; the flag stops it from
            // calling showFolder a second time.
            syncingTree = true;
            folderTree->setCurrentIndex(item->index());
            folderTree->expand(item->index());
            syncingTree = false;
        }
    }
    updateSelectionStatus();
    // This runs for every folder shown; the unique connection prevents the status update from
    // being connected again each time.
    connect(entryList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateSelectionStatus, Qt::UniqueConnection);
}

void MainWindow::onTreeCurrentChanged(const QModelIndex& current, const QModelIndex&) {
    // An invalid index arrives when the model is emptied and the current item goes away.
    if (syncingTree || !current.isValid()) {
        return;
    }
    showFolder(current.data(Qt::UserRole).toString(), false);
}

void MainWindow::activateEntry(const QModelIndex& index) {
    const QModelIndex first = index.sibling(index.row(), 0);
    // The path is copied out before showFolder removes the row this index points to.
    const QString path = first.data(Qt::UserRole).toString();
    if (first.data(Qt::UserRole + 1).toBool()) {
        showFolder(path, true);
    } else {
        runEntry(path);
    }
}

QList<QString> MainWindow::selectedEntryPaths() const {
    QList<QString> paths;
    const QItemSelectionModel* selection = entryList->selectionModel();
    if (selection == nullptr) {
        return paths;
    }
    // Asking for column 0 gives one index per selected row instead of one per cell.
    for (const QModelIndex& row : selection->selectedRows(0)) {
        paths.append(row.data(Qt::UserRole).toString());
    }
    return paths;
}
