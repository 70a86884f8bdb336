// The painted mascot: a round striped body with two wings, antennae, eyes and a smile.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace kivrel {

// Draws the mascot on the painter's current 256 grid, wings turned by flapDeg, moved down by bobY.
void paintMascot(QPainter& painter, double flapDeg, double bobY);

// The still mascot as a transparent square pixmap (needs the GUI application).
QPixmap mascotPixmap(int size);

// The still mascot as an image; needs no application object.
QImage mascotImage(int size);

// One frame of the start page's animation; phase 0 to 1 bobs once and flaps nine times.
QPixmap mascotFrame(int size, double phase);

// The application icon: the still mascot at 16, 24, 32, 48, 64, 128 and 256 pixels.
QIcon appIcon();

// The application icon as an icon file (see artwork/icon_container.h).
QByteArray appIconFile();

}  // namespace kivrel
