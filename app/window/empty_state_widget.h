// The start page shown until the first archive is opened: a title, a line on what can be opened,
// and buttons to open an archive or to create a new one.
#pragma once

#include <QWidget>

class EmptyStateWidget : public QWidget {
    Q_OBJECT

  public:
    explicit EmptyStateWidget(QWidget* parent);

  signals:
    void openRequested();
    void newRequested();
};
