// The entry list's context menu as built for one position: the menu and what each of its entries
// runs once chosen (the menu itself triggers nothing, so a chosen command runs after the menu has
// closed).
#pragma once

#include <QHash>
#include <QMenu>
#include <functional>

struct EntryMenu {
    explicit EntryMenu(QWidget* parent) : menu(parent) {}

    QAction* add(const QString& iconPath, const QString& text, bool enabled, std::function<void()> run) {
        QAction* action = iconPath.isEmpty() ? menu.addAction(text) : menu.addAction(QIcon(iconPath), text);
        action->setEnabled(enabled);
        commands.insert(action, std::move(run));
        return action;
    }

    // The key is only shown: the window binds the keys itself.
    static void showShortcut(QAction* action, const QKeySequence& keys) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
    }

    QMenu menu;
    QHash<QAction*, std::function<void()>> commands;
};
