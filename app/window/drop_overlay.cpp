/*
 * Paints a translucent sheet over the window with a dashed frame, the mascot and the hint text,
 * all placed from the current size.
 */
#include "window/drop_overlay.h"

#include <QPainter>
#include <QPen>

#include "appearance/theme.h"
#include "artwork/mascot.h"

void DropOverlay::paintEvent(QPaintEvent*) {
    const bool dark = kivrel::isDarkTheme();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), dark ? QColor(20, 15, 4, 205) : QColor(255, 251, 238, 218));

    QPen frame(QColor(240, 165, 0), 3, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // Dash lengths are in pen widths: at width 3, 5 and 4 mean 15 and 12 pixels, before the square
    // caps lengthen each dash.
    frame.setDashPattern({5, 4});
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect().adjusted(16, 16, -16, -16), 16, 16, Qt::AbsoluteSize);

    // Half of 96 centres it; it ends at h / 2 + 4, above the text.
    painter.drawPixmap(w / 2 - 48, h / 2 - 92, kivrel::mascotPixmap(96));

    QFont font = this->font();
    font.setPointSize(14);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(dark ? QColor(255, 233, 168) : QColor(74, 59, 16));
    painter.drawText(QRect(0, h / 2 + 14, w, 44), Qt::AlignHCenter | Qt::AlignTop, text);
}
