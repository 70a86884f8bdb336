/*
 * Accepts each connection as a TLS socket, gathers its request until the headers end and answers
 * from the routes table. The identity has to be loaded before trust is set up and before a client
 * connects, and url() gives a usable address only once the server listens. Tests share state with
 * it through the public fields: they fill routes, and answer() appends to the request logs.
 */
#include "update/https_test_server.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        default:
            return "Error";
    }
}

}  // namespace

bool HttpsTestServer::loadIdentity(const QString& folder) {
    const QDir dir(folder);
    certificate = QSslCertificate(readAll(dir.filePath("cert.pem")), QSsl::Pem);
    key = QSslKey(readAll(dir.filePath("key.pem")), QSsl::Rsa, QSsl::Pem);
    return !certificate.isNull() && !key.isNull();
}

// Changes the default TLS configuration, which sockets take up when they are created, so this has
// to run before the client connects.
void HttpsTestServer::trustForThisProcess() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

bool HttpsTestServer::listenOnLoopback() {
    // Port 0 lets the system pick a free port; serverPort() then tells which.
    return listen(QHostAddress(QHostAddress::LocalHost), 0);
}

QString HttpsTestServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void HttpsTestServer::incomingConnection(qintptr descriptor) {
    // Counted before any handshake, so a connection that never gets through TLS shows up too.
    ++connections;
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    socket->setLocalCertificate(certificate);
    socket->setPrivateKey(key);
    auto* pending = new QByteArray;
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, pending] {
        pending->append(socket->readAll());
        // A request may arrive in several reads, so nothing is answered until the blank line that
        // ends the headers is there.
        if (pending->contains("\r\n\r\n")) {
            answer(socket, *pending);
            pending->clear();
        }
    });
    connect(socket, &QSslSocket::disconnected, socket, [socket, pending] {
        delete pending;
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void HttpsTestServer::answer(QSslSocket* socket, const QByteArray& request) {
    const QList<QByteArray> lines = request.split('\n');
    // "GET /version HTTP/1.1" gives "/version" as part 1; value() yields an empty path for a
    // malformed line instead of failing.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray path = first.value(1);
    requestedPaths.append(path);
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("user-agent:")) {
            userAgents.append(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    const Response response = routes.value(path, Response{404, "no such path", -1});
    // Content-Length names the whole body even when only part is sent, so a stalled client keeps
    // waiting for the rest.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (response.stallAfter >= 0) {
        // In two parts, well apart: the client reports progress at most every few hundred ms.
        const qsizetype half = response.stallAfter / 2;
        socket->write(head + response.body.left(half));
        // With the socket as context, the second part is dropped if the socket is gone by then.
        QTimer::singleShot(400, socket, [socket, response, half] {
            socket->write(response.body.mid(half, response.stallAfter - half));
        });
        return;
    }
    socket->write(head + response.body);
    // Closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
}
