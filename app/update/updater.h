// The update check: asks the update server for the newest version, offers it, downloads the
// installer into the process's private temporary folder with a progress dialog, verifies its
// SHA-256 and starts it, then quits the program. Every address must be HTTPS. GUI thread only;
// the requests run in Qt's network stack and report through their replies.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QFile;
class QNetworkReply;
class QProgressDialog;
class QUrl;
class QWidget;

class Updater : public QObject {
    Q_OBJECT

  public:
    // parent is also the window of every dialog the updater shows.
    Updater(QWidget* parent, const QString& productId, const QString& currentVersion);

    // Starts a check; ignored while one is under way. A silent check reports neither failures nor
    // that the program is up to date, but it does offer a newer version.
    void check(bool silent);

  private:
    void onVersionReply(QNetworkReply* reply, bool silent);
    void onVersionInfo(const QByteArray& body, bool silent);
    void download(const QUrl& url, const QString& file, const QString& digest);
    void onDownloadFinished(QNetworkReply* reply, QFile* file, QProgressDialog* dialog, const QString& target,
                            const QString& digest);
    void reportUnreadable(bool silent);

    QWidget* parentWindow;
    QString productId;
    QString currentVersion;
    QNetworkAccessManager network;
    bool busy = false;
};
