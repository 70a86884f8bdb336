// Small icon-only buttons beside lists in the dialogs.
#pragma once

#include <QString>

class QToolButton;
class QWidget;

// An auto-raise tool button showing the icon of a resource path, with a tool tip and no text.
QToolButton* makeToolButton(const QString& iconPath, const QString& toolTip, QWidget* parent);
