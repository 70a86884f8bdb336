// Commands that the menus, the toolbar, the keys and the start page already offer but whose work is
// still to come: each says so plainly instead of doing nothing.

#include <QMessageBox>

#include "window/main_window.h"

void MainWindow::commandNotAvailable() {
    QMessageBox::information(this, tr("키브렌"), tr("이 명령은 아직 사용할 수 없습니다."));
}

void MainWindow::startEntryDrag() {
    commandNotAvailable();
}
