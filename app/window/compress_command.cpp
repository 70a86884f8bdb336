// Packing new archives from the window: the new-archive dialog, the creation job, and the new
// archive opened in the window afterwards.

#include <QFileInfo>
#include <vector>

#include "any/create.h"
#include "dialogs/compress_dialog.h"
#include "platform/native_path.h"
#include "window/main_window.h"

void MainWindow::newArchive() {
    startCompress({});
}

void MainWindow::startCompress(const QList<QString>& files) {
    CompressDialog chooser(files, this);
    if (chooser.exec() != QDialog::Accepted) {
        return;
    }
    const QString output = chooser.outputPath();
    std::vector<std::filesystem::path> inputs;
    for (const QString& item : chooser.items()) {
        inputs.push_back(kivrel::platform::nativePath(item));
    }
    const auto job = [out = kivrel::platform::nativePath(output), inputs, options = chooser.options()](
                         const ProgressFn& progress) { kiv::any::create(out, inputs, options, progress); };
    if (!runAndReport(tr("압축 중..."), tr("압축 실패"), job)) {
        return;
    }
    notify(tr("압축이 완료되었습니다."));
    // A split archive starts with its first volume.
    const QString opened = QFileInfo::exists(output) ? output : output + QStringLiteral(".001");
    if (QFileInfo::exists(opened)) {
        openArchive(opened);
    }
}
