// The start page shown until the first archive is opened: the animated mascot on a hexagon
// pattern, a title, a line on what can be opened, and buttons to open an archive or to create a
// new one.
#pragma once

#include <QWidget>

class EmptyStateWidget : public QWidget {
    Q_OBJECT

  public:
    explicit EmptyStateWidget(QWidget* parent);
    ~EmptyStateWidget() override = default;

  signals:
    void openRequested();
    void newRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
};
