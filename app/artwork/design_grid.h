// Drawing on the 256 by 256 design grid of the artwork.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

namespace kivrel::artwork {

inline constexpr int kGridSize = 256;

// A transparent square image of the given size with `paint` drawn on the grid scaled to it. Needs no
// application object unless the drawing uses fonts.
QImage paintOnGrid(int size, const std::function<void(QPainter&)>& paint);

}  // namespace kivrel::artwork
