/*
 * Turns a drawing made in grid units into a square image of the wanted size.
 */
#include "artwork/design_grid.h"

namespace kivrel::artwork {

QImage paintOnGrid(int size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // 0.00390625 is 1/256: at size 64, grid point 128 lands on pixel 32.
    painter.scale(0.00390625 * size, 0.00390625 * size);
    paint(painter);
    painter.end();
    return image;
}

}  // namespace kivrel::artwork
