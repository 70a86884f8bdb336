// Files dragged onto the window from outside: added to the open archive when it can be changed,
// opened when a single archive file is dropped, packed into a new archive otherwise. While the
// drag is over the window the overlay says which of the three a drop will do.

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "any/format.h"
#include "common/errors.h"
#include "platform/native_path.h"
#include "window/drop_overlay.h"
#include "window/main_window.h"

namespace {

// Whether path names an existing file that is an archive; a file that cannot be read is not.
bool isArchiveFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    try {
        return kiv::any::detectFormat(kivrel::platform::nativePath(path)) != kiv::any::Format::Unknown;
    } catch (const kiv::KivError&) {
        return false;
    }
}

// Whatever the source proposed: a drop only reads the files (adds, opens or packs them), so the
// answer is always copy. A move answered back would let a file manager delete the originals.
void acceptAsCopy(QDropEvent& event) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

}  // namespace

bool MainWindow::dropAddsToArchive() const {
    return !archivePath.isEmpty() && kiv::any::canModify(summary.format);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only files from outside; the window's own entries are dragged out, never back in.
    if (event->source() != nullptr || !event->mimeData()->hasUrls()) {
        return;
    }
    acceptAsCopy(*event);
    QString hint = tr("여기에 놓으면 압축합니다");
    const QList<QUrl> urls = event->mimeData()->urls();
    if (dropAddsToArchive()) {
        hint = tr("여기에 놓으면 '%1'에 추가합니다").arg(QFileInfo(archivePath).fileName());
    } else if (urls.size() == 1 && isArchiveFile(urls.front().toLocalFile())) {
        hint = tr("여기에 놓으면 엽니다");
    }
    dropOverlay->text = hint;
    dropOverlay->update();
    dropOverlay->setGeometry(rect());
    dropOverlay->show();
    dropOverlay->raise();
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent*) {
    dropOverlay->hide();
}

void MainWindow::dropEvent(QDropEvent* event) {
    dropOverlay->hide();
    if (event->source() != nullptr) {
        return;
    }
    QList<QString> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString local = url.toLocalFile();
        if (!local.isEmpty()) {
            files.append(local);
        }
    }
    if (files.isEmpty()) {
        return;
    }
    acceptAsCopy(*event);
    if (dropAddsToArchive()) {
        addFilesToArchive(files);
    } else if (files.size() == 1 && isArchiveFile(files.front())) {
        openArchive(files.front());
    } else {
        startCompress(files);
    }
}
