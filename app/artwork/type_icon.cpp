/*
 * Draws the document icons and keeps them as icon files on disk. Pixmaps and files both go through
 * typeIconImage, which puts the label in upper case and lets paintTypeIcon draw on the grid;
 * typeIconFile renders only when no file exists yet.
 */
#include "artwork/type_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

#include "artwork/design_grid.h"
#include "artwork/icon_container.h"
#include "artwork/mascot.h"
#include "artwork/palette.h"

namespace kivrel {

using namespace artwork;

namespace {

QImage typeIconImage(int size, const QString& ext) {
    const QString label = ext.toUpper();
    return paintOnGrid(size, [&](QPainter& painter) { paintTypeIcon(painter, label); });
}

}  // namespace

void paintTypeIcon(QPainter& painter, const QString& label) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF grid(0, 0, kGridSize, kGridSize);
    // The mascot comes as a finished image, so paintMascot's changes to its painter do not reach
    // this one.
    painter.drawImage(grid, mascotImage(kGridSize), grid);

    const QRectF plate(40, 182, 176, 68);
    painter.setPen(artPen(labelOutline, 7, Qt::SquareCap));
    painter.setBrush(darkBrown);
    painter.drawRoundedRect(plate, 24, 24, Qt::AbsoluteSize);

    QFont font(QStringLiteral("Segoe UI"));
    font.setWeight(QFont::Bold);
    // Labels of one or two characters are larger: "7Z" gets 60, "ZIP" gets 52.
    font.setPixelSize(label.size() < 3 ? 60 : 52);
    painter.setFont(font);
    painter.setPen(amber);
    painter.drawText(plate, Qt::AlignCenter, label);
}

QPixmap typeIconPixmap(int size, const QString& ext) {
    return QPixmap::fromImage(typeIconImage(size, ext));
}

QString typeIconFile(const QString& ext) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/icons");
    if (!QDir().mkpath(folder))
        return {};
    // "ZIP" and "zip" share the file "zip-g3.ico". A changed drawing needs a new number here,
    // since a file already present is returned without being redrawn.
    const QString path = folder + QLatin1Char('/') + ext.toLower() + QStringLiteral("-g%1.ico").arg(3);
    if (QFileInfo::exists(path))
        return QDir::toNativeSeparators(path);

    if (!saveIconFile(path, iconContainer([&](int size) { return typeIconImage(size, ext); })))
        return {};
    return QDir::toNativeSeparators(path);
}

}  // namespace kivrel
