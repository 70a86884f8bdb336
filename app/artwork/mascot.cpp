/*
 * Paints the mascot from simple shapes in 256-grid units, back to front, so later shapes cover
 * earlier ones. The image and frame functions run paintMascot through paintOnGrid, which scales it
 * to the pixel size, and the two icon functions are built on the still image.
 */
#include "artwork/mascot.h"

#include <QPainterPath>
#include <cmath>

#include "artwork/design_grid.h"
#include "artwork/icon_container.h"
#include "artwork/palette.h"

namespace kivrel {

using namespace artwork;

namespace {

void paintWing(QPainter& painter, QPointF anchor, double angleDeg) {
    painter.save();
    // Moving before turning makes the wing rotate about its own centre, as the ellipse is centred
    // on the origin.
    painter.translate(anchor);
    painter.rotate(angleDeg);
    painter.setPen(artPen(wingOutline, 5, Qt::SquareCap));
    painter.setBrush(wingFill);
    painter.drawEllipse(QRectF(-44, -30, 88, 60));
    painter.restore();
}

}  // namespace

// The painter is left shifted by bobY and with other pens and brushes; a caller that goes on
// drawing must save and restore it.
void paintMascot(QPainter& painter, double flapDeg, double bobY) {
    painter.translate(0, bobY);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The wings mirror each other: a flapDeg of 14 gives -44 and 44 degrees.
    paintWing(painter, {82, 78}, -30 - flapDeg);
    paintWing(painter, {174, 78}, 30 + flapDeg);

    painter.setPen(artPen(darkBrown, 7, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(106, 88), QPointF(90, 54));
    painter.drawLine(QPointF(150, 88), QPointF(166, 54));

    painter.setPen(Qt::NoPen);
    painter.setBrush(darkBrown);
    painter.drawEllipse(QPointF(90, 52), 8, 8);
    painter.drawEllipse(QPointF(166, 52), 8, 8);

    // Painted after the wings and antennae, so the body hides their inner ends.
    painter.setPen(artPen(darkBrown, 10, Qt::SquareCap));
    painter.setBrush(amber);
    painter.drawEllipse(QRectF(48, 82, 160, 148));

    painter.save();
    QPainterPath inside;
    // The body ellipse less 5 on each side, half of its 10 wide outline, so the stripes stop at
    // the outline's inner edge. The restore below drops this clip before the face is drawn.
    inside.addEllipse(QRectF(53, 87, 150, 138));
    painter.setClipPath(inside, Qt::ReplaceClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkBrown);
    painter.drawRect(QRectF(40, 146, 176, 26));
    painter.drawRect(QRectF(40, 192, 176, 26));
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(darkBrown);
    painter.drawEllipse(QPointF(104, 118), 9.5, 11.5);
    painter.drawEllipse(QPointF(152, 118), 9.5, 11.5);

    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(107, 113.5), 3.4, 3.4);
    painter.drawEllipse(QPointF(155, 113.5), 3.4, 3.4);

    painter.setPen(artPen(darkBrown, 6, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree: from 200 counter-clockwise over 140 to 340, the
    // lower part of the ellipse.
    painter.drawArc(QRectF(115, 122, 26, 16), 3200, 2240);
}

QImage mascotImage(int size) {
    return paintOnGrid(size, [](QPainter& painter) { paintMascot(painter, 0, 0); });
}

QPixmap mascotPixmap(int size) {
    return QPixmap::fromImage(mascotImage(size));
}

QPixmap mascotFrame(int size, double phase) {
    // The constant as the animation has always used it, not the full-precision pi.
    const double x = 2 * phase * 3.14159265;
    // At phase 0.25 x is about 1.57, so flapDeg is about 14 and bobY about 10, the lowest point of
    // the bob.
    const double flapDeg = std::sin(9 * x) * 14;
    const double bobY = std::sin(x) * 10;
    return QPixmap::fromImage(
        paintOnGrid(size, [=](QPainter& painter) { paintMascot(painter, flapDeg, bobY); }));
}

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(mascotPixmap(size), QIcon::Normal, QIcon::Off);
    return icon;
}

QByteArray appIconFile() {
    return iconContainer([](int size) { return mascotImage(size); });
}

}  // namespace kivrel
