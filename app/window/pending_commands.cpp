// Commands that the menus, the toolbar, the keys and the start page already offer but whose work is
// still to come: each says so plainly instead of doing nothing.

#include <QMessageBox>

#include "window/main_window.h"

void MainWindow::commandNotAvailable() {
    QMessageBox::information(this, tr("키브렌"), tr("이 명령은 아직 사용할 수 없습니다."));
}

void MainWindow::newArchive() {
    commandNotAvailable();
}
void MainWindow::startCompress(const QList<QString>&) {
    commandNotAvailable();
}
void MainWindow::makeInstaller() {
    commandNotAvailable();
}
void MainWindow::extractCurrent() {
    commandNotAvailable();
}
void MainWindow::extractSelected() {
    commandNotAvailable();
}
void MainWindow::pickFilesToAdd() {
    commandNotAvailable();
}
void MainWindow::addFilesToArchive(const QList<QString>&) {
    commandNotAvailable();
}
void MainWindow::deleteSelected() {
    commandNotAvailable();
}
void MainWindow::newFolderHere() {
    commandNotAvailable();
}
void MainWindow::renameSelected() {
    commandNotAvailable();
}
void MainWindow::runEntry(const QString&) {
    commandNotAvailable();
}
void MainWindow::showEntryMenu(const QPoint&) {
    commandNotAvailable();
}
void MainWindow::scanArchive() {
    commandNotAvailable();
}
void MainWindow::startEntryDrag() {
    commandNotAvailable();
}
