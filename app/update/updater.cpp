/*
 * Runs an update as a chain of network callbacks on the GUI thread. check requests the version
 * data, onVersionReply hands the body to onVersionInfo, and that validates it and makes the offer;
 * on consent download streams the installer to a file, and onDownloadFinished compares its digest
 * before starting it. The busy flag spans only the version request, from check to its reply. The
 * silent flag travels along the chain up to the offer; failures after the user has agreed to
 * download are shown regardless.
 */
#include "update/updater.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <exception>

#include "common/paths.h"
#include "platform/native_path.h"
#include "platform/private_temp_root.h"
#include "sfx/sha256_file.h"
#include "update/version_order.h"

using kivrel::isNewerVersion;
using kivrel::isSecureUpdateUrl;
using kivrel::updateFileName;

namespace {

// Qt aborts the version request when no bytes move for this many milliseconds. The download sets
// no such limit.
constexpr int kVersionTimeoutMs = 10000;
const char kUpdateHost[] = "https://update.kivrel.app";
const QString kTitle = QStringLiteral("키브렌");  // fixed, not translated

QString versionEndpoint(const QString& productId) {
    // The variable replaces the whole address, so the product id is not appended to it. The result
    // still has to pass isSecureUpdateUrl in check.
    const QString fromEnvironment = qEnvironmentVariable("KIVREL_UPDATE_URL");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QString::fromLatin1(kUpdateHost) + QStringLiteral("/api/version/") + productId;
}

// The digest of the file, or empty when it cannot be read: an unreadable file never matches.
QString digestOf(const QString& path) {
    try {
        std::uint64_t bytes = 0;
        return QString::fromStdString(kiv::sha256File(kivrel::platform::nativePath(path), bytes));
    } catch (const std::exception&) {
        // This cannot equal the expected digest, because onVersionInfo turns away an empty sha256
        // before any download.
        return QString();
    }
}

}  // namespace

Updater::Updater(QWidget* parent, const QString& product, const QString& version)
    : QObject(parent), parentWindow(parent), productId(product), currentVersion(version) {}

void Updater::check(bool silent) {
    if (busy) {
        return;
    }
    busy = true;
    const QUrl url(versionEndpoint(productId), QUrl::TolerantMode);
    if (!isSecureUpdateUrl(url)) {
        // No request was sent, so no reply will clear the flag; leaving it set would block every
        // later check.
        busy = false;
        reportUnreadable(silent);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kVersionTimeoutMs);
    // isSecureUpdateUrl sees only the first address. This policy makes Qt refuse a redirect from
    // HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Ostrane-%1/%2").arg(productId, currentVersion));
    QNetworkReply* reply = network.get(request);
    // With this as the context object, Qt drops the connection if the updater is destroyed before
    // the reply arrives.
    connect(reply, &QNetworkReply::finished, this, [this, reply, silent] { onVersionReply(reply, silent); });
}

void Updater::onVersionReply(QNetworkReply* reply, bool silent) {
    // Cleared before any message box opens, since those run their own event loop.
    busy = false;
    // The reply is still emitting its signal, so it can't be deleted directly; it stays usable
    // until control returns to the event loop.
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        onVersionInfo(reply->readAll(), silent);
    } else if (!silent) {
        QMessageBox::warning(parentWindow, kTitle, tr("업데이트 확인 실패:\n%1").arg(reply->errorString()));
    }
}

void Updater::reportUnreadable(bool silent) {
    if (!silent) {
        QMessageBox::warning(parentWindow, kTitle, tr("업데이트 정보를 읽을 수 없습니다."));
    }
}

void Updater::onVersionInfo(const QByteArray& body, bool silent) {
    // A malformed body gives an empty object, and a missing or non-string field an empty string,
    // so both end at the check below.
    const QJsonObject info = QJsonDocument::fromJson(body).object();
    const QString version = info.value(QStringLiteral("version")).toString();
    const QString url = info.value(QStringLiteral("url")).toString();
    const QString file = info.value(QStringLiteral("file")).toString();
    const QString sha256 = info.value(QStringLiteral("sha256")).toString();
    const QString notes = info.value(QStringLiteral("notes")).toString();
    const QUrl downloadUrl(url, QUrl::TolerantMode);
    // file and notes are optional: updateFileName supplies a name when file is empty, and empty
    // notes are not shown.
    if (version.isEmpty() || url.isEmpty() || sha256.isEmpty() || !isSecureUpdateUrl(downloadUrl)) {
        reportUnreadable(silent);
        return;
    }
    if (!isNewerVersion(version, currentVersion)) {
        if (!silent) {
            QMessageBox::information(parentWindow, kTitle,
                                     tr("최신 버전을 사용 중입니다. (v%1)").arg(currentVersion));
        }
        return;
    }
    QMessageBox offer(QMessageBox::Information, kTitle,
                      tr("새 버전 v%1 이 있습니다. (현재 v%2)").arg(version, currentVersion),
                      QMessageBox::NoButton, parentWindow);
    // Everything here comes from the server: shown as text, never interpreted as markup or links.
    offer.setTextFormat(Qt::PlainText);
    if (!notes.isEmpty()) {
        // Escapes markup characters, so a tag in the notes appears as text.
        offer.setInformativeText(Qt::convertFromPlainText(notes, Qt::WhiteSpaceNormal));
    }
    QPushButton* now = offer.addButton(tr("지금 업데이트"), QMessageBox::AcceptRole);
    offer.addButton(tr("나중에"), QMessageBox::RejectRole);
    offer.exec();
    if (offer.clickedButton() == now) {
        // The digests are later compared case-sensitively, so the server's hex digits are brought
        // to lower case here.
        download(downloadUrl, file, sha256.toLower());
    }
}

void Updater::download(const QUrl& url, const QString& file, const QString& digest) {
    // The server's name becomes part of a path only after updateFileName has accepted or replaced
    // it.
    const QString target = kivrel::privateTempPath(updateFileName(file));

    auto* dialog = new QProgressDialog(tr("업데이트 다운로드 중..."), tr("취소"), 0, 1000, parentWindow);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    // By default the dialog would reset and hide itself on reaching its maximum. With both
    // switched off it stays until onDownloadFinished disposes of it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setValue(0);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);

    // Owned by the reply, so the one deleteLater on the reply frees both.
    auto* out = new QFile(target, reply);
    if (target.isEmpty() || !out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // finished is not connected yet, so this abort does not lead into onDownloadFinished.
        reply->abort();
        reply->deleteLater();
        dialog->deleteLater();
        QMessageBox::warning(parentWindow, kTitle, tr("임시 파일을 만들 수 없습니다."));
        return;
    }
    // Writing piece by piece keeps the installer from piling up in memory. A write that falls
    // short shows up later as a digest mismatch.
    connect(reply, &QNetworkReply::readyRead, out, [reply, out] { out->write(reply->readAll()); });
    connect(reply, &QNetworkReply::downloadProgress, dialog, [dialog](qint64 received, qint64 total) {
        if (total > 0) {
            // The bar counts thousandths: 3000000 of 12000000 bytes gives 250. Multiplying first
            // matters, as the integer quotient alone would be 0. With an unknown size total is not
            // positive and the bar stays put.
            dialog->setValue(static_cast<int>(received * 1000 / total));
        }
    });
    // A cancel only aborts; the abort emits finished, so cleanup happens in one place.
    connect(dialog, &QProgressDialog::canceled, reply, &QNetworkReply::abort);
    // target and digest are captured by copy, because download has long returned when this runs.
    connect(reply, &QNetworkReply::finished, this,
            [=, this] { onDownloadFinished(reply, out, dialog, target, digest); });
}

void Updater::onDownloadFinished(QNetworkReply* reply, QFile* file, QProgressDialog* dialog,
                                 const QString& target, const QString& digest) {
    dialog->deleteLater();
    reply->deleteLater();
    // Takes what is left in the reply, then closes so that buffered data reaches the disk before
    // digestOf opens the file by name.
    file->write(reply->readAll());
    file->close();

    if (reply->error() != QNetworkReply::NoError) {
        QFile::remove(target);
        // A user's cancel arrives as this error and needs no message; the partial file is removed
        // either way.
        if (reply->error() != QNetworkReply::OperationCanceledError) {
            QMessageBox::warning(parentWindow, kTitle, tr("다운로드 실패:\n%1").arg(reply->errorString()));
        }
        return;
    }
    if (digestOf(target) != digest) {
        QFile::remove(target);
        QMessageBox::critical(parentWindow, kTitle, tr("다운로드한 파일이 손상되었습니다 (SHA-256 불일치)."));
        return;
    }
    // Reached only with a matching digest. The program quits only once the installer has started;
    // otherwise it carries on.
    if (QProcess::startDetached(target, {})) {
        QCoreApplication::quit();
    } else {
        QMessageBox::warning(parentWindow, kTitle, tr("설치 프로그램을 실행할 수 없습니다."));
    }
}
