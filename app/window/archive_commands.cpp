// The window's commands on the open archive: extract all or the selection, add, delete, make a
// folder, rename, open one entry. Each runs one job behind a progress dialog with copies of the
// state it needs, and every edit reopens the archive from disk afterwards.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <string>
#include <vector>

#include "any/edit.h"
#include "any/reader.h"
#include "common/errors.h"
#include "jobs/task_dialog.h"
#include "platform/native_path.h"
#include "platform/private_temp_root.h"
#include "window/entry_names.h"
#include "window/main_window.h"
#include "window/run_entry_task.h"

using kivrel::platform::nativePath;

namespace {

// Converts names to the UTF-8 strings the archive functions take, keeping order and duplicates.
std::vector<std::string> utf8Names(const QList<QString>& names) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        out.push_back(name.toStdString());
    }
    return out;
}

}  // namespace

void runEntryTask(const std::filesystem::path& archive, const std::string& password,
                  const std::filesystem::path& viewDir, const std::string& entryName,
                  const ProgressFn& progress) {
    // privateTempPath gives an empty path when no private folder could be created. Stopping here
    // keeps the entry from being extracted relative to the current directory.
    if (viewDir.empty()) {
        throw kiv::KivError("cannot create a private temporary folder");
    }
    kiv::any::Reader reader(archive, password, 0);
    reader.extractEntries({entryName}, viewDir, progress);
}

// Shared end of the window's jobs: true only when the job finished. A cancel goes to the status
// line, and another failure to a warning under failTitle. A missing or wrong password counts as
// such a failure, for the jobs use the window's stored password and do not ask for one. Callers
// therefore just return on false.
bool MainWindow::runAndReport(const QString& title, const QString& failTitle, Job job) {
    TaskDialog dialog(title, this);
    const JobOutcome outcome = dialog.runTask(std::move(job));
    if (outcome.done()) {
        return true;
    }
    if (outcome.kind == JobOutcome::Kind::Cancelled) {
        statusLabel->setText(tr("작업이 취소되었습니다"));
        return false;
    }
    QMessageBox::warning(
        this, tr("키브렌"),
        failTitle + QStringLiteral(":\n") + kivrel::platform::withNativePaths(outcome.error));
    return false;
}

// Reloads the archive after an edit and goes back to the folder that was shown. The lookup must
// follow openArchive, so that it sees the folders as they are after the edit; when the folder is
// gone, the empty path is shown instead. Callers take their copy of the folder before the reload.
void MainWindow::reopenShowing(const QString& folder) {
    const QString path = archivePath;
    openArchive(path);
    showFolder(folderIndex.find(folder) >= 0 ? folder : QString(), true);
}

QString MainWindow::askDestination() {
    return QFileDialog::getExistingDirectory(this, tr("풀 위치 선택"), QString(), QFileDialog::ShowDirsOnly);
}

void MainWindow::extractCurrent() {
    if (archivePath.isEmpty()) {
        QMessageBox::information(this, tr("키브렌"), tr("먼저 압축 파일을 여세요."));
        return;
    }
    // Cancelling the folder dialog gives an empty string, which ends the command without a
    // message.
    const QString dest = askDestination();
    if (dest.isEmpty()) {
        return;
    }
    // The closure owns converted copies and does not capture the window, so the job reads none of
    // its members.
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      to = nativePath(dest)](const ProgressFn& progress) {
        kiv::any::Reader reader(archive, pw, 0);
        reader.extractAll(to, progress);
    };
    if (!runAndReport(tr("압축 푸는 중..."), tr("해제 실패"), job)) {
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("키브렌"), tr("압축을 모두 풀었습니다."), QMessageBox::Ok,
                    this);
    // The box owns the added button. Comparing clickedButton() with this pointer after exec()
    // tells it from Ok, and the folder is opened only on that choice.
    QPushButton* openFolder = box.addButton(tr("폴더 열기"), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == openFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(dest));
    }
}

// A closed archive and an empty selection get the same hint, and both are settled before a
// destination is asked for.
void MainWindow::extractSelected() {
    const QList<QString> paths = selectedEntryPaths();
    if (archivePath.isEmpty() || paths.isEmpty()) {
        QMessageBox::information(this, tr("키브렌"), tr("풀 항목을 선택하세요."));
        return;
    }
    const QString dest = askDestination();
    if (dest.isEmpty()) {
        return;
    }
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      names = utf8Names(paths), to = nativePath(dest)](const ProgressFn& progress) {
        kiv::any::Reader reader(archive, pw, 0);
        reader.extractEntries(names, to, progress);
    };
    if (!runAndReport(tr("선택 항목 푸는 중..."), tr("해제 실패"), job)) {
        return;
    }
    // The path is filled in last, so a "%1" inside it is not taken for a placeholder by a later
    // arg().
    const QString done =
        tr("%1개 항목을 풀었습니다: %2").arg(paths.size()).arg(QDir::toNativeSeparators(dest));
    statusLabel->setText(done);
    notify(done);
}

// Editability is tested before the file dialog, so that nobody picks files for an archive that
// cannot take them. addFilesToArchive tests it again for its other callers' sake and ignores an
// empty list.
void MainWindow::pickFilesToAdd() {
    if (!ensureEditable()) {
        return;
    }
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("추가할 파일 선택"));
    if (!files.isEmpty()) {
        addFilesToArchive(files);
    }
}

void MainWindow::addFilesToArchive(const QList<QString>& files) {
    if (files.isEmpty() || !ensureEditable()) {
        return;
    }
    std::vector<std::filesystem::path> inputs;
    for (const QString& file : files) {
        inputs.push_back(nativePath(file));
    }
    // The folder shown when the job is built is the place in the archive where the files go.
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(), inputs,
                      folder = currentFolder.toStdString()](const ProgressFn& progress) {
        kiv::any::addFiles(archive, pw, inputs, folder, progress);
    };
    if (!runAndReport(tr("파일 추가 중..."), tr("추가 실패"), job)) {
        return;
    }
    // Both members are copied before openArchive reloads the window's state, because the folder is
    // needed afterwards to return to the same view.
    const QString folder = currentFolder;
    const QString path = archivePath;
    openArchive(path);
    showFolder(folder, true);
    // The number is that of the paths handed in; a folder among them would count as one.
    notify(tr("%1개 항목을 추가했습니다").arg(files.size()));
}

// Nothing is touched until the question is answered with Yes: the editability test, the selection
// and the prompt each end the command early. The number in the question is that of the selected
// paths.
void MainWindow::deleteSelected() {
    if (!ensureEditable()) {
        return;
    }
    const QList<QString> paths = selectedEntryPaths();
    if (paths.isEmpty()) {
        return;
    }
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("키브렌"),
        tr("%1개 항목을 아카이브에서 삭제할까요?\n(되돌릴 수 없습니다)").arg(paths.size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // Taken before the edit, as reopenShowing needs the folder that was on screen before the
    // reload.
    const QString folder = currentFolder;
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      names = utf8Names(paths)](const ProgressFn& progress) {
        kiv::any::removeEntries(archive, pw, names, progress);
    };
    if (runAndReport(tr("삭제 중..."), tr("삭제 실패"), job)) {
        reopenShowing(folder);
    }
}

// The typed name is trimmed before it is tested, so spaces alone count as no name and surrounding
// spaces do not end up in the archive.
void MainWindow::newFolderHere() {
    if (!ensureEditable()) {
        return;
    }
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, tr("새 폴더"), tr("폴더 이름:"), QLineEdit::Normal,
                                               tr("새 폴더"), &confirmed)
                             .trimmed();
    if (!confirmed || name.isEmpty()) {
        return;
    }
    // The check returns the reason for refusing the name, ready to be shown; an empty result means
    // the name is accepted.
    if (const QString refusal = kivrel::folderNameRefusal(name); !refusal.isEmpty()) {
        QMessageBox::warning(this, tr("키브렌"), refusal);
        return;
    }
    const QString folder = kivrel::childPath(currentFolder, name);
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      dir = folder.toStdString()](const ProgressFn& progress) {
        kiv::any::makeDir(archive, pw, dir, progress);
    };
    if (!runAndReport(tr("폴더 만드는 중..."), tr("폴더 생성 실패"), job)) {
        return;
    }
    const QString path = archivePath;
    openArchive(path);
    // Shows the new folder itself and not the one it was made in.
    showFolder(folder, true);
}

void MainWindow::renameSelected() {
    if (!ensureEditable()) {
        return;
    }
    const QList<QString> paths = selectedEntryPaths();
    // A rename has one source and one target, so an empty or multiple selection is ignored.
    if (paths.size() != 1) {
        return;
    }
    const QString oldPath = paths.front();
    const QString base = kivrel::baseName(oldPath);
    bool confirmed = false;
    const QString answer =
        QInputDialog::getText(this, tr("이름 바꾸기"), tr("새 이름:"), QLineEdit::Normal, base, &confirmed);
    // Trimming serves only the emptiness test; the name goes on as typed to renameRefusal. An
    // unchanged name returns here and spares the archive a pointless edit.
    if (!confirmed || answer.trimmed().isEmpty() || answer == base) {
        return;
    }
    if (const QString refusal = kivrel::renameRefusal(answer); !refusal.isEmpty()) {
        QMessageBox::warning(this, tr("키브렌"), refusal);
        return;
    }
    // The entry stays in its folder: the new path joins the old path's parent with the answer, so
    // only the last part differs.
    const QString newPath = kivrel::childPath(kivrel::parentPath(oldPath), answer);
    const QString folder = currentFolder;
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      from = oldPath.toStdString(), to = newPath.toStdString()](const ProgressFn& progress) {
        kiv::any::renameEntry(archive, pw, from, to, progress);
    };
    if (runAndReport(tr("이름 바꾸는 중..."), tr("이름 변경 실패"), job)) {
        reopenShowing(folder);
    }
}

// Extracts one entry into this process's view folder and hands the file to the desktop's program
// for its type. The process id is part of the folder name, for example "kivrel-view-4120" for
// process 4120.
void MainWindow::runEntry(const QString& entryPath) {
    if (archivePath.isEmpty() || entryPath.isEmpty()) {
        return;
    }
    const QString viewDir =
        kivrel::privateTempPath(QStringLiteral("kivrel-view-%1").arg(QCoreApplication::applicationPid()));
    // An empty viewDir is not tested here: runEntryTask throws for it inside the job, and the user
    // sees it as an ordinary failure to open.
    const auto job = [archive = nativePath(archivePath), pw = password.toStdString(),
                      dir = nativePath(viewDir), name = entryPath.toStdString()](const ProgressFn& progress) {
        runEntryTask(archive, pw, dir, name, progress);
    };
    if (runAndReport(tr("여는 중..."), tr("열기 실패"), job)) {
        // Relies on the entry lying under its full archive path: "docs/a.txt" is opened as viewDir
        // plus "/docs/a.txt". openUrl does not wait for the other program to finish reading, so
        // the extracted copy is left in place here.
        QDesktopServices::openUrl(QUrl::fromLocalFile(viewDir + QLatin1Char('/') + entryPath));
    }
}
