/*
 * Carries out one start-up command without the main window and turns its result into an exit
 * status. runStartupMode passes the operands to the function for the mode. Extraction and packing
 * each run a closure in a TaskDialog and read the JobOutcome it returns: extraction may loop to
 * ask for a password, while both packing modes share creationStatus. The closures hold converted
 * copies of paths and options, so they do not depend on the caller's strings.
 */
#include "startup/modes.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "any/create.h"
#include "any/reader.h"
#include "artwork/icon_container.h"
#include "artwork/mascot.h"
#include "associations/associations.h"
#include "dialogs/compress_dialog.h"
#include "jobs/task_dialog.h"
#include "platform/native_path.h"

namespace kivrel {

namespace {

using platform::nativePath;

std::vector<std::filesystem::path> nativePaths(const QStringList& paths) {
    std::vector<std::filesystem::path> out;
    out.reserve(std::size_t(paths.size()));
    for (const QString& path : paths)
        out.push_back(nativePath(path));
    return out;
}

// One set of choices serves both quick formats, since these modes show no options dialog; the
// compress mode takes its options from the chooser instead.
kiv::any::CreateOptions quickArchiveOptions() {
    kiv::any::CreateOptions options;
    options.password.clear();
    options.level = -1;
    options.hideNames = false;
    options.volumeSize = 0;
    options.codec = 1;
    options.blockSize = 4194304;
    options.threads = 0;
    return options;
}

// The end of a creation job: a failure is shown, a cancel is not; both give 1.
int creationStatus(const JobOutcome& outcome) {
    if (outcome.done())
        return 0;
    // A cancel was the user's own choice and needs no message, but the exit status still says that
    // no archive was completed.
    if (outcome.kind != JobOutcome::Kind::Cancelled)
        QMessageBox::warning(nullptr, QObject::tr("키브렌"),
                             QObject::tr("압축 실패:\n%1").arg(platform::withNativePaths(outcome.error)));
    return 1;
}

// Extracts one archive, asking again for the password while the job fails for a missing or wrong
// one. False when it failed (after its warning) or was cancelled.
bool extractOne(const QString& archive, bool toFolder) {
    const QFileInfo info(archive);
    // completeBaseName drops only the last suffix: "/d/a.tar.gz" extracts into "/d/a.tar" with
    // toFolder on and into "/d" with it off.
    const QString destination = toFolder ? info.dir().filePath(info.completeBaseName()) : info.absolutePath();
    const QString name = info.fileName();
    QString password;
    // The first round uses an empty password, so the user is asked only after the job has reported
    // that it needs one. Each later round builds a new dialog and a new reader with the latest
    // answer.
    for (;;) {
        TaskDialog dialog(QObject::tr("압축 푸는 중 - %1").arg(name), nullptr);
        const JobOutcome outcome =
            dialog.runTask([archive = nativePath(archive), dest = nativePath(destination),
                            pw = password.toStdString()](const ProgressFn& progress) {
                // The reader is created inside the job, so an error on opening the archive ends up
                // in the outcome just like one during extraction.
                kiv::any::Reader reader(archive, pw, 0);
                reader.extractAll(dest, progress);
            });
        if (outcome.done())
            return true;
        if (outcome.kind == JobOutcome::Kind::Cancelled)
            return false;
        // Only NeedsPassword goes on to the prompt below; another failure would not be cured by a
        // new password and ends the loop with a warning.
        if (outcome.kind != JobOutcome::Kind::NeedsPassword) {
            QMessageBox::warning(nullptr, QObject::tr("키브렌"),
                                 QObject::tr("해제 실패:\n%1").arg(platform::withNativePaths(outcome.error)));
            return false;
        }
        bool ok = false;
        password = QInputDialog::getText(nullptr, QObject::tr("암호 필요"),
                                         QObject::tr("%1\n암호를 입력하세요:").arg(name), QLineEdit::Password,
                                         QString(), &ok);
        // Closing the prompt counts as giving up on this archive and shows no further message. An
        // empty password that is confirmed is tried like any other.
        if (!ok)
            return false;
    }
}

// Said on the error stream: where associations are no feature the modes run from a terminal only.
int refuseAssociations() {
    // The joined text is a temporary that lives until the call ends, so the pointer from
    // qPrintable stays valid while fputs reads it.
    std::fputs(qPrintable(associationsUnavailableText() + QLatin1Char('\n')), stderr);
    return 1;
}

}  // namespace

int exportAppIcon(const QString& path) {
    // Checked to the end: a full disk must not report an icon that was never written.
    return artwork::saveIconFile(path, appIconFile()) ? 0 : 1;
}

// Archives extracted before the failing one stay on disk, and those after it are not tried. An
// empty list gives 0.
int runExtract(const QStringList& archives, bool toFolder) {
    for (const QString& archive : archives) {
        if (!extractOne(archive, toFolder))
            return 1;
    }
    return 0;
}

QString freeArchivePath(const QString& firstItem, const QString& ext) {
    const QFileInfo info(firstItem);
    const QString base = info.completeBaseName();
    const QDir folder = info.dir();
    // A split archive leaves "<name>.001" and perhaps no "<name>", so both are looked up before a
    // name counts as free.
    const auto isFree = [](const QString& candidate) {
        return !QFileInfo::exists(candidate) && !QFileInfo::exists(candidate + QStringLiteral(".001"));
    };
    QString candidate = folder.filePath(base + ext);
    // Numbering starts at 2 because the plain name is the first: for "notes.txt" and ".zip" the
    // names tried are "notes.zip", "notes (2).zip", "notes (3).zip".
    for (int n = 2; !isFree(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
    return candidate;
}

int runQuickArchive(const QStringList& items, const QString& ext) {
    // Must come before items.first(), which requires a non-empty list.
    if (items.isEmpty())
        return 1;
    const QString output = freeArchivePath(items.first(), ext);
    TaskDialog dialog(QObject::tr("압축 중 - %1").arg(QFileInfo(output).fileName()), nullptr);
    return creationStatus(
        dialog.runTask([out = nativePath(output), inputs = nativePaths(items)](const ProgressFn& progress) {
            kiv::any::create(out, inputs, quickArchiveOptions(), progress);
        }));
}

int runCompressMode(const QStringList& items) {
    CompressDialog chooser(items, nullptr);
    if (chooser.exec() != QDialog::Accepted)
        return 0;
    // The choices are read only after the dialog was accepted; the user may have changed the
    // items, so the chooser's list is packed and not the command line's.
    const QString output = chooser.outputPath();
    const kiv::any::CreateOptions options = chooser.options();
    const QStringList chosen = chooser.items();
    TaskDialog dialog(QObject::tr("압축 중..."), nullptr);
    return creationStatus(dialog.runTask(
        [out = nativePath(output), options, inputs = nativePaths(chosen)](const ProgressFn& progress) {
            kiv::any::create(out, inputs, options, progress);
        }));
}

int runStartupMode(const StartupCommand& command) {
    const QStringList& operands = command.operands;
    switch (command.mode) {
        case StartupMode::ExportIcon:
            // value(0) yields an empty string for an empty list, where indexing would be out of
            // range.
            return exportAppIcon(operands.value(0));
        case StartupMode::ExtractHere:
            return runExtract(operands, false);
        case StartupMode::ExtractToFolder:
            return runExtract(operands, true);
        case StartupMode::QuickKiv:
            return runQuickArchive(operands, QStringLiteral(".kiv"));
        case StartupMode::QuickZip:
            return runQuickArchive(operands, QStringLiteral(".zip"));
        case StartupMode::Compress:
            return runCompressMode(operands);
        case StartupMode::RegisterAssociations:
            if (!associationsAvailable())
                return refuseAssociations();
            registerAssociations(operands, true);
            return 0;
        case StartupMode::UnregisterAssociations:
            if (!associationsAvailable())
                return refuseAssociations();
            unregisterAssociations();
            return 0;
        // The window is not a mode of this function; reaching it falls through to status 1, as
        // nothing was run.
        case StartupMode::Window:
            break;
    }
    return 1;
}

}  // namespace kivrel
