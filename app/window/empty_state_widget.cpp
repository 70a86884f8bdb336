#include "window/empty_state_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyStateWidget::EmptyStateWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(5);
    auto* title = new QLabel(tr("압축 파일을 여기로 끌어다 놓으세요"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("font-size: 17px; font-weight: 700; color: #4A3B10; background: transparent;"));
    layout->addWidget(title);
    auto* subtitle = new QLabel(tr("kiv, zip, 7z, rar, tar, iso 등 대부분의 압축 파일을 지원합니다"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #9A8B5E; background: transparent;"));
    layout->addWidget(subtitle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* open = new QPushButton(tr("압축 파일 열기"), this);
    open->setDefault(true);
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
