// A small HTTPS server on 127.0.0.1 for the update check's tests: it answers each path from a table,
// records what it was asked, and can hold a download open half-way so that a test can cancel it.
// The certificate and key come from the files the test's set-up step makes; the test trusts that
// certificate for its own process only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

class HttpsTestServer : public QTcpServer {
  public:
    struct Response {
        int status = 200;
        QByteArray body;
        // Sends the headers and this many bytes of the body, then keeps the connection open.
        qsizetype stallAfter = -1;
    };

    // Loads cert.pem and key.pem from folder; false when they cannot be read.
    bool loadIdentity(const QString& folder);
    // Adds the certificate to the trusted ones of this process (not of the system).
    void trustForThisProcess() const;
    bool listenOnLoopback();
    // "https://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;

    QHash<QByteArray, Response> routes;
    QList<QByteArray> requestedPaths;
    QList<QByteArray> userAgents;
    int connections = 0;  // TLS or not: every connection that reached the port

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void answer(class QSslSocket* socket, const QByteArray& request);

    QSslCertificate certificate;
    QSslKey key;
};
