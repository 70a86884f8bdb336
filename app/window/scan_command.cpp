// The malware scan of the open archive: extracted into the scan folder, handed to the antivirus,
// and reported in one box.

#include <QCoreApplication>
#include <QMessageBox>
#include <memory>

#include "platform/native_path.h"
#include "platform/private_temp_root.h"
#include "scan/scan_task.h"
#include "window/main_window.h"

namespace {

// Limits the lines shown, not the count: with 25 flagged findings the box reports 25 threats and
// lists the first 20.
constexpr int kListedFindings = 20;

}  // namespace

void MainWindow::scanArchive() {
    if (archivePath.isEmpty()) {
        QMessageBox::information(this, tr("키브렌"), tr("먼저 압축 파일을 여세요."));
        return;
    }
    const QString scanDir =
        kivrel::privateTempPath(QStringLiteral("kivrel-scan-%1").arg(QCoreApplication::applicationPid()));
    auto report = std::make_shared<kivscan::Report>();
    const auto job = [archive = kivrel::platform::nativePath(archivePath), pw = password.toStdString(),
                      dir = kivrel::platform::nativePath(scanDir), report](const ProgressFn& progress) {
        kivscan::scanTask(archive, pw, dir, report, progress);
    };
    if (!runAndReport(tr("악성코드 검사 중..."), tr("검사 실패"), job)) {
        return;
    }

    int threats = 0;
    QStringList lines;
    for (const kivscan::Finding& finding : report->findings) {
        if (finding.flagged) {
            ++threats;
        }
        if (lines.size() < kListedFindings) {
            lines.append(QStringLiteral("%1 - %2").arg(finding.path, finding.message));
        }
    }
    const QString listed = lines.join(QLatin1Char('\n'));
    if (threats > 0) {
        QMessageBox::critical(
            this, tr("키브렌 - 위협 발견"),
            tr("위협 %1건이 발견되었습니다!\n이 압축 파일을 풀지 마세요.\n\n%2").arg(threats).arg(listed));
        return;
    }
    const QString partial = report->truncatedFiles > 0
                                ? tr(" (64MB 초과 %1개는 앞부분만 검사)").arg(report->truncatedFiles)
                                : QString();
    const QString notes = lines.isEmpty() ? QString() : tr("\n\n주의:\n") + listed;
    QMessageBox::information(
        this, tr("키브렌"),
        tr("위협이 발견되지 않았습니다.\n파일 %1개 검사%2%3").arg(report->scannedFiles).arg(partial, notes));
}
