/*
 * Builds a centred column of mascot, text and two buttons, and paints a honeycomb behind it. The
 * constructor wires everything: a repeating timer advances a shared phase and swaps the mascot's
 * pixmap, while button clicks are passed on as the widget's two signals, so the owner decides what
 * they do. Painting keeps no state and works from the current size alone.
 */
#include "window/empty_state_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

#include "appearance/default_button.h"
#include "artwork/mascot.h"

namespace {

constexpr int kMascotSize = 132;
constexpr int kFrameMs = 33;
// One bob of the mascot takes 281.25 frames (about 9.3 seconds).
constexpr double kPhaseStep = 32.0 / 9000.0;
constexpr double kHexRadius = 30.0;

}  // namespace

EmptyStateWidget::EmptyStateWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    // The spare height is split 5 to 7 between this stretch and the last one, so the content sits
    // slightly above the middle.
    layout->addStretch(5);

    auto* mascot = new QLabel(this);
    mascot->setFixedHeight(152);
    mascot->setPixmap(kivrel::mascotFrame(kMascotSize, 0));
    mascot->setAlignment(Qt::AlignCenter);
    layout->addWidget(mascot);

    // The phase lives as long as the connection that advances it.
    auto phase = std::make_shared<double>(0.0);
    auto* timer = new QTimer(this);
    timer->setInterval(kFrameMs);
    connect(timer, &QTimer::timeout, this, [mascot, phase] {
        // While the page is hidden the phase stands still, so the bob resumes where it stopped.
        if (!mascot->isVisible()) {
            return;
        }
        *phase += kPhaseStep;
        // Subtracting 1 instead of resetting to 0 keeps the overshoot: step 282 reaches about
        // 1.0027 and continues from 0.0027, so the phase stays in [0, 1) without a jump.
        if (*phase >= 1.0) {
            *phase -= 1.0;
        }
        mascot->setPixmap(kivrel::mascotFrame(kMascotSize, *phase));
    });
    timer->start();

    auto* title = new QLabel(tr("압축 파일을 여기로 끌어다 놓으세요"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("font-size: 17px; font-weight: 700; color: #4A3B10; background: transparent;"));
    layout->addWidget(title);
    auto* subtitle = new QLabel(tr("kiv, zip, 7z, rar, tar, iso 등 대부분의 압축 파일을 지원합니다"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #9A8B5E; background: transparent;"));
    layout->addWidget(subtitle);
    layout->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* open = new QPushButton(tr("압축 파일 열기"), this);
    kivrel::makeDefaultButton(open);
    open->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(open);
    buttons->addSpacing(8);
    auto* create = new QPushButton(tr("새 압축 만들기"), this);
    create->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(create);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch(7);

    connect(open, &QPushButton::clicked, this, &EmptyStateWidget::openRequested);
    connect(create, &QPushButton::clicked, this, &EmptyStateWidget::newRequested);
}

void EmptyStateWidget::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QPainter painter(this);
    // The page stays light in both themes.
    painter.fillRect(rect(), QColor(255, 253, 248));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(242, 231, 198), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);

    // Width of a hexagon standing on a corner, about 51.96 for radius 30; neighbours in a row
    // share an edge at this distance.
    const double step = kHexRadius * std::sqrt(3.0);
    for (int row = 0;; ++row) {
        // Rows are 1.5 radii apart so that they interlock: y runs -30, 15, 60 and so on. At height
        // 660 the loop ends at row 16, where y is 690.
        const double y = -kHexRadius + 1.5 * kHexRadius * row;
        if (y >= h + kHexRadius) {
            break;
        }
        // Odd rows shift by half a hexagon to fit between the corners of the row above. Starting
        // left of the edge and running past the right one leaves no gaps at the sides.
        for (double x = row % 2 == 0 ? -step : -step + step / 2; x < w + step; x += step) {
            QPainterPath hexagon;
            for (int i = 0; i < 6; ++i) {
                // Starting at -30 degrees puts corners at the top and bottom and vertical edges at
                // the sides, which the row and column spacing relies on.
                const double angle = qDegreesToRadians(i * 60.0 - 30.0);
                const QPointF corner(x + kHexRadius * std::cos(angle), y + kHexRadius * std::sin(angle));
                if (i == 0) {
                    hexagon.moveTo(corner);
                } else {
                    hexagon.lineTo(corner);
                }
            }
            hexagon.closeSubpath();
            painter.drawPath(hexagon);
        }
    }
}
