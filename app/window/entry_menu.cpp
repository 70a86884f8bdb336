// The entry list's context menu.

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

#include "any/format.h"
#include "window/entry_list_view.h"
#include "window/entry_menu.h"
#include "window/item_roles.h"
#include "window/main_window.h"

std::unique_ptr<EntryMenu> MainWindow::entryMenuAt(const QPoint& pos) {
    auto built = std::make_unique<EntryMenu>(this);
    const QList<QString> selected = selectedEntryPaths();
    const bool anySelected = !selected.isEmpty();
    const QModelIndex under = entryList->indexAt(pos).siblingAtColumn(0);
    const bool openable = under.isValid() && !under.data(kivrel::item_role::isFolder).toBool();
    const QString underPath = under.data(kivrel::item_role::path).toString();
    const bool editable = kiv::any::canModify(summary.format);
    const auto icon = [](const char* name) { return QStringLiteral(":/icons/") + QLatin1String(name); };

    built->add(icon("player-play.svg"), tr("열기 (실행)"), openable,
               [this, underPath] { runEntry(underPath); });
    built->add(icon("file-export.svg"), tr("선택한 항목 풀기..."), anySelected,
               [this] { extractSelected(); });
    built->add(QString(), tr("전부 풀기..."), true, [this] { extractCurrent(); });
    built->menu.addSeparator();
    built->add(icon("file-plus.svg"), tr("파일 추가..."), editable, [this] { pickFilesToAdd(); });
    built->add(icon("folder-open.svg"), tr("새 폴더..."), editable, [this] { newFolderHere(); });
    EntryMenu::showShortcut(
        built->add(icon("minus.svg"), tr("삭제"), anySelected && editable, [this] { deleteSelected(); }),
        QKeySequence::Delete);
    EntryMenu::showShortcut(built->add(QString(), tr("이름 바꾸기"), editable && selected.size() == 1,
                                       [this] { renameSelected(); }),
                            QKeySequence(Qt::Key_F2));
    built->menu.addSeparator();
    built->add(icon("copy.svg"), tr("경로 복사"), anySelected, [this] {
        const QList<QString> paths = selectedEntryPaths();
        if (!paths.isEmpty()) {
            QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')), QClipboard::Clipboard);
        }
    });
    EntryMenu::showShortcut(built->add(QString(), tr("전체 선택"), true, [this] { entryList->selectAll(); }),
                            QKeySequence::SelectAll);
    built->menu.addSeparator();
    built->add(icon("shield-check.svg"), tr("악성코드 검사"), true, [this] { scanArchive(); });
    return built;
}

void MainWindow::showEntryMenu(const QPoint& pos) {
    const std::unique_ptr<EntryMenu> built = entryMenuAt(pos);
    // The position is relative to the list's viewport, not to the whole view with its header.
    QAction* chosen = built->menu.exec(entryList->viewport()->mapToGlobal(pos));
    // Dismissing the menu yields null. The built menu stays alive until the command returns, since
    // it owns the function being run.
    if (chosen != nullptr && built->commands.contains(chosen)) {
        built->commands.value(chosen)();
    }
}
