// The panel that covers the window while files are dragged over it and says what a drop will do.
// The window writes text before it shows the panel.
#pragma once

#include <QString>
#include <QWidget>

class DropOverlay : public QWidget {
  public:
    explicit DropOverlay(QWidget* parent) : QWidget(parent) {}
    ~DropOverlay() override = default;

    QString text;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
