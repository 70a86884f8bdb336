// Opening an archive into the window, with its password loop, and the guard of the editing commands.

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <exception>
#include <optional>
#include <vector>

#include "any/format.h"
#include "any/reader.h"
#include "common/errors.h"
#include "platform/native_path.h"
#include "window/format_size.h"
#include "window/main_window.h"

namespace {

QString formatText(kiv::any::Format format) {
    return QString::fromLatin1(kiv::any::formatName(format));
}

}  // namespace

void MainWindow::openArchive(const QString& path) {
    // Reopening the open archive (after an edit) reuses its password; any other starts without one.
    QString pw = path == archivePath ? password : QString();
    const auto cannotOpen = [this](const QString& why) {
        QMessageBox::warning(this, tr("키브렌"),
                             tr("열 수 없습니다:\n%1").arg(kivrel::platform::withNativePaths(why)));
    };
    std::optional<kiv::any::Reader> reader;
    for (;;) {
        QString failure;
        bool needsPassword = false;
        try {
            reader.emplace(kivrel::platform::nativePath(path), pw.toStdString(), 0);
            break;
        } catch (const kiv::PasswordError&) {
            needsPassword = true;
        } catch (const std::exception& error) {
            // File-system, conversion and memory failures: reported like any other failure.
            failure = QString::fromUtf8(error.what());
        }
        if (!needsPassword) {
            cannotOpen(failure);
            return;
        }
        bool confirmed = false;
        const QString entered =
            QInputDialog::getText(this, tr("암호 필요"), tr("이 아카이브는 암호로 보호되어 있습니다:"),
                                  QLineEdit::Password, QString(), &confirmed);
        if (!confirmed) {
            return;
        }
        pw = entered;
    }

    // Indexed before anything is replaced: names that do not fit in memory fail like an archive
    // that does not open, and the window goes on with what it showed.
    std::vector<kiv::any::Entry> listed;
    kivrel::FolderIndex index;
    try {
        listed = reader->entries();
        index = kivrel::FolderIndex(listed);
    } catch (const std::exception& error) {
        cannotOpen(QString::fromUtf8(error.what()));
        return;
    }
    entries = std::move(listed);
    folderIndex = std::move(index);
    summary = reader->summary();
    archivePath = path;
    password = pw;
    showIndex();
    setWindowTitle(tr("%1 - 키브렌").arg(QFileInfo(path).fileName()));
    infoLabel->setText(tr("%1 | 항목 %2개 | 원본 %3%4")
                           .arg(formatText(summary.format))
                           .arg(summary.entryCount)
                           .arg(kivrel::formatSize(summary.totalSize))
                           .arg(summary.encrypted ? tr(" | 암호화됨") : QString()));
}

// The filter names the first volume of a split archive (.001), and the second filter admits files
// of any name. A cancelled dialog returns an empty path, which opens nothing.
void MainWindow::openArchiveDialog() {
    const QString answer = QFileDialog::getOpenFileName(
        this, tr("압축 파일 열기"), QString(),
        QStringLiteral(
            "압축 파일 (*.kiv *.kiv.001 *.zip *.7z *.rar *.alz *.tar *.gz *.bz2 *.xz *.iso *.cab *.wim "
            "*.001);;모든 파일 (*)"));
    if (!answer.isEmpty()) {
        openArchive(answer);
    }
}

bool MainWindow::ensureEditable() {
    // Checked first because summary describes an archive only once one has been opened.
    if (archivePath.isEmpty()) {
        QMessageBox::information(this, tr("키브렌"), tr("먼저 압축 파일을 여세요."));
        return false;
    }
    if (kiv::any::canModify(summary.format)) {
        return true;
    }
    QMessageBox::information(
        this, tr("키브렌"),
        tr("%1 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).").arg(formatText(summary.format)));
    return false;
}
