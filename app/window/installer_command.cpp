// Self-extracting installers from the window: the installer dialog, the builder as a job, and a
// notice that can open the installer's folder.

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "dialogs/sfx_dialog.h"
#include "platform/native_path.h"
#include "sfx/build_sfx.h"
#include "window/main_window.h"

void MainWindow::makeInstaller() {
    const QString archive = summary.format == kiv::any::Format::Kiv ? archivePath : QString();
    SfxDialog dialog(archive, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString out = dialog.outputPath();
    const auto job = [output = kivrel::platform::nativePath(out), options = dialog.options()](
                         const ProgressFn& progress) { kiv::buildSfx(output, options, progress); };
    if (!runAndReport(tr("설치 프로그램 만드는 중..."), tr("생성 실패"), job)) {
        return;
    }
    QMessageBox done(QMessageBox::Information, tr("키브렌"),
                     tr("설치 프로그램을 만들었습니다.\n%1").arg(QDir::toNativeSeparators(out)),
                     QMessageBox::Ok, this);
    QPushButton* openFolder = done.addButton(tr("폴더 열기"), QMessageBox::ActionRole);
    done.exec();
    if (done.clickedButton() == openFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(out).absolutePath()));
    }
}
