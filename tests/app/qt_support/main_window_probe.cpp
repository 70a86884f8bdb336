/*
 * Turns the main window's models and folder index into strings, lists and hashes that tests can
 * compare, and selects rows for them. Each call reads the live window through the reference w, so
 * the window must outlive the probe.
 */
#include "qt_support/main_window_probe.h"

#include <QItemSelectionModel>
#include <QSplitter>
#include <QStackedWidget>

QWidget* MainWindowProbe::currentPage() const {
    return w.stack->currentWidget();
}

QWidget* MainWindowProbe::splitterPage() const {
    return w.splitter;
}

// Needs an item in each of the first four columns of every row, because item() returns null for a
// cell that was never set.
QStringList MainWindowProbe::rows() const {
    QStringList lines;
    for (int r = 0; r < w.entryModel->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) {
            cells.append(w.entryModel->item(r, c)->text());
        }
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}

// Counts matching rows, not names: if two rows are called "a", asking for "a" selects both and
// returns false, as 2 is not 1. After a false result the rows that did match stay selected.
bool MainWindowProbe::selectRows(const QStringList& names) const {
    QItemSelectionModel* selection = w.entryList->selectionModel();
    selection->clearSelection();
    int found = 0;
    for (int r = 0; r < w.entryModel->rowCount(); ++r) {
        if (names.contains(w.entryModel->item(r, 0)->text())) {
            selection->select(w.entryModel->index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ++found;
        }
    }
    return found == names.size();
}

QPoint MainWindowProbe::rowCentre(const QString& name) const {
    for (int r = 0; r < w.entryModel->rowCount(); ++r) {
        if (w.entryModel->item(r, 0)->text() == name) {
            return w.entryList->visualRect(w.entryModel->index(r, 0)).center();
        }
    }
    return {-1, -1};
}

QHash<QString, QList<QString>> MainWindowProbe::childFolders() const {
    QHash<QString, QList<QString>> out;
    const kivrel::FolderIndex& index = w.folderIndex;
    for (int folder = 0; folder < index.folderCount(); ++folder) {
        for (const int child : index.childrenOf(folder)) {
            // The [] operator creates the list at the first child. A folder "docs" holding only
            // "docs/img" gives one key, "docs", and none for "docs/img" itself.
            out[index.pathOf(folder)].append(index.pathOf(child));
        }
    }
    return out;
}

QHash<QString, QList<int>> MainWindowProbe::folderEntries() const {
    QHash<QString, QList<int>> out;
    const kivrel::FolderIndex& index = w.folderIndex;
    for (int folder = 0; folder < index.folderCount(); ++folder) {
        if (!index.filesOf(folder).isEmpty()) {
            out.insert(index.pathOf(folder), index.filesOf(folder));
        }
    }
    return out;
}

// Swaps the folder numbers used as keys for paths. Only pointers are copied, so the result is
// valid only while the window keeps those items.
QHash<QString, QStandardItem*> MainWindowProbe::folderItems() const {
    QHash<QString, QStandardItem*> out;
    for (auto it = w.folderItems.cbegin(); it != w.folderItems.cend(); ++it) {
        out.insert(w.folderIndex.pathOf(it.key()), it.value());
    }
    return out;
}
