// Colours and pens of the painted artwork.
#pragma once

#include <QColor>
#include <QPen>

namespace kivrel::artwork {

inline const QColor darkBrown{45, 32, 8, 255};
inline const QColor amber{255, 195, 11, 255};
inline const QColor wingFill{199, 228, 255, 205};
inline const QColor wingOutline{120, 160, 205, 170};
inline const QColor labelOutline{255, 249, 232, 255};

// Every pen of the artwork is solid with a bevel join; only the cap differs.
inline QPen artPen(const QColor& color, double width, Qt::PenCapStyle cap) {
    return QPen(QBrush(color), width, Qt::SolidLine, cap, Qt::BevelJoin);
}

}  // namespace kivrel::artwork
