// Document icons: the mascot with a label plate carrying a file extension, and their per-user cache
// of icon files for the file associations.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QString>

namespace kivrel {

// Draws the document icon with this label on the painter's current 256 grid. Needs the GUI
// application (text).
void paintTypeIcon(QPainter& painter, const QString& label);

// The document icon of an extension (label in upper case) as a square pixmap.
QPixmap typeIconPixmap(int size, const QString& ext);

// Native path of the cached icon file of an extension ("<ext>-g3.ico" under the application's local
// data folder, in "icons"), written when missing; empty when the folder or the file cannot be made.
// An existing file is used unchanged. GUI thread only.
QString typeIconFile(const QString& ext);

}  // namespace kivrel
