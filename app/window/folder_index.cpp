// The folder index built from the flat entry list, the folder tree and the entry list of one folder.

#include <QDateTime>
#include <QFileInfo>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <string_view>

#include "window/entry_icons.h"
#include "window/entry_list_view.h"
#include "window/entry_names.h"
#include "window/format_size.h"
#include "window/item_roles.h"
#include "window/main_window.h"

using kivrel::folderIcon;
using kivrel::FolderIndex;
using kivrel::formatSize;
using kivrel::iconForFile;
namespace item_role = kivrel::item_role;

namespace {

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

void MainWindow::rebuildIndex() {
    folderIndex = kivrel::FolderIndex(entries);
    showIndex();
}

void MainWindow::showIndex() {
    folderItems.clear();
    folderModel->removeRows(0, folderModel->rowCount());

    auto* root =
        new QStandardItem(QIcon(QStringLiteral(":/icons/archive.svg")), QFileInfo(archivePath).fileName());
    root->setData(QString(), item_role::path);
    root->setData(FolderIndex::kRoot, item_role::folder);
    folderModel->appendRow(root);
    folderItems.insert(FolderIndex::kRoot, root);
    addFolderRows(root);

    folderTree->collapseAll();
    folderTree->expand(root->index());
    stack->setCurrentWidget(splitter);
    showFolder(QString(), true);
}

void MainWindow::addFolderRows(QStandardItem* item) {
    if (item->data(item_role::rowsMade).toBool()) {
        return;
    }
    item->setData(true, item_role::rowsMade);
    const int folder = item->data(item_role::folder).toInt();
    const QString path = item->data(item_role::path).toString();
    for (const int c : folderIndex.childrenOf(folder)) {
        const QString& name = folderIndex.nameOf(c);
        auto* child = new QStandardItem(folderIcon(), name);
        child->setData(kivrel::childPath(path, name), item_role::path);
        child->setData(c, item_role::folder);
        item->appendRow(child);
        folderItems.insert(c, child);
    }
}

void MainWindow::onTreeExpanded(const QModelIndex& index) {
    // The rows shown now get rows of their own, so that each shows whether it can be expanded.
    QStandardItem* item = folderModel->itemFromIndex(index);
    if (item == nullptr) {
        return;
    }
    addFolderRows(item);
    for (int row = 0; row < item->rowCount(); ++row) {
        addFolderRows(item->child(row));
    }
}

QStandardItem* MainWindow::folderRowMade(int folder) {
    // The rows from the root down to the folder, made where missing.
    QList<int> chain;
    for (int node = folder; !folderItems.contains(node); node = folderIndex.parentOf(node)) {
        chain.append(node);
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        addFolderRows(folderItems.value(folderIndex.parentOf(*it)));
    }
    QStandardItem* item = folderItems.value(folder);
    addFolderRows(item);
    return item;
}

void MainWindow::showFolder(const QString& folder, bool selectInTree) {
    currentFolder = folder;
    entryModel->removeRows(0, entryModel->rowCount());

    const auto addEntryRow = [this, &folder](const QString& path, bool isDir, std::uint64_t size,
                                             std::int64_t mtimeMs) {
        const QString name = nameBelow(folder, path);
        auto* nameItem = new QStandardItem(isDir ? folderIcon() : iconForFile(name), name);
        nameItem->setData(path, item_role::path);
        nameItem->setData(isDir, item_role::isFolder);
        nameItem->setData(QVariant::fromValue<qulonglong>(size), item_role::size);
        auto* sizeItem = new QStandardItem(isDir ? QString() : formatSize(size));
        sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* typeItem = new QStandardItem(typeText(isDir, name));
        auto* timeItem = new QStandardItem(mtimeMs <= 0 ? QString()
                                                        : QDateTime::fromMSecsSinceEpoch(mtimeMs).toString(
                                                              QStringLiteral("yyyy-MM-dd HH:mm")));
        entryModel->appendRow({nameItem, sizeItem, typeItem, timeItem});
    };

    const int node = folderIndex.find(folder);
    QList<int> files;
    if (node >= 0) {
        for (const int c : folderIndex.childrenOf(node)) {
            const int dirEntry = folderIndex.dirEntryOf(c);
            addEntryRow(kivrel::childPath(folder, folderIndex.nameOf(c)), true, 0,
                        dirEntry < 0 ? 0 : entries[static_cast<std::size_t>(dirEntry)].mtimeMs);
        }
        files = folderIndex.filesOf(node);
    }
    std::sort(files.begin(), files.end(), [this](int a, int b) { return entryPathLess(a, b); });
    for (const int i : files) {
        const kiv::any::Entry& entry = entries[static_cast<std::size_t>(i)];
        addEntryRow(fromUtf8(entry.name), false, entry.size, entry.mtimeMs);
    }

    if (selectInTree && node >= 0) {
        if (QStandardItem* item = folderRowMade(node)) {
            syncingTree = true;
            folderTree->setCurrentIndex(item->index());
            folderTree->expand(item->index());
            syncingTree = false;
        }
    }
    updateSelectionStatus();
    connect(entryList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateSelectionStatus, Qt::UniqueConnection);
}

void MainWindow::onTreeCurrentChanged(const QModelIndex& current, const QModelIndex&) {
    if (syncingTree || !current.isValid()) {
        return;
    }
    showFolder(current.data(item_role::path).toString(), false);
}

void MainWindow::activateEntry(const QModelIndex& index) {
    const QModelIndex first = index.sibling(index.row(), 0);
    const QString path = first.data(item_role::path).toString();
    if (first.data(item_role::isFolder).toBool()) {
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
    for (const QModelIndex& row : selection->selectedRows(0)) {
        paths.append(row.data(item_role::path).toString());
    }
    return paths;
}
