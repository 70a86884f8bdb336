/*
 * Makes a flat button that shows only an icon, so the tool tip carries its meaning.
 */
#include "dialogs/tool_button.h"

#include <QIcon>
#include <QToolButton>

QToolButton* makeToolButton(const QString& iconPath, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(iconPath));
    button->setToolTip(toolTip);
    return button;
}
