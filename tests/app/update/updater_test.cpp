// The update check against a local HTTPS server: versions older, equal and newer, answers that
// cannot be read, the offer and its release notes, the download with its digest check, a cancelled
// download, and the addresses that are refused before anything is asked.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include "platform/private_temp_root.h"
#include "qt_support/modal_answerer.h"
#include "update/https_test_server.h"
#include "update/updater.h"
#include "update/version_order.h"

namespace {

// Holds the version that the updater member is built with; the two have to change together.
const QString kLatest = QStringLiteral("최신 버전을 사용 중입니다. (v1.0.8)");
const QString kUnreadable = QStringLiteral("업데이트 정보를 읽을 수 없습니다.");
const QByteArray kInstaller = "not really a program, only bytes to download\n";

QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Builds the server's answer by plain joining, without JSON escaping: a caller has to escape
// quotes and backslashes itself. An empty file or notes leaves that key out altogether.
QByteArray versionJson(const QString& version, const QString& url, const QString& sha256,
                       const QString& file = QString(), const QString& notes = QString()) {
    QByteArray json = "{\"version\":\"" + version.toUtf8() + "\",\"url\":\"" + url.toUtf8() +
                      "\",\"sha256\":\"" + sha256.toUtf8() + "\"";
    if (!file.isEmpty()) {
        json += ",\"file\":\"" + file.toUtf8() + "\"";
    }
    if (!notes.isEmpty()) {
        json += ",\"notes\":\"" + notes.toUtf8() + "\"";
    }
    return json + "}";
}

// The text a label shows, whatever format it was given in.
QString shownText(const QLabel* label) {
    // A label in AutoText format decides by its content, so the same guess that Qt makes is
    // repeated here.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich) {
        return label->text();
    }
    QTextDocument document;
    // Going through a document drops the tags and decodes entities: "&lt;b&gt;" comes back as the
    // visible "<b>".
    document.setHtml(label->text());
    return document.toPlainText();
}

// Path where the tests look for the download. The default is the name that updateFileName() falls
// back to, which applies whenever an answer suggests no file name or a refused one.
QString downloadTarget(const QString& name = QStringLiteral("Kivrel-update.exe")) {
    return kivrel::privateTempPath(name);
}

}  // namespace

// Windows' TLS serves only a certificate whose key sits in the system's key store, which the test's
// server cannot be given here: there the tests that need an answer are skipped, while those that
// need none (the refused addresses, the rules without network) still run.
#define REQUIRE_SERVING_TLS()                                        \
    if (QSslSocket::activeBackend() == QStringLiteral("schannel")) { \
        QSKIP("the test server cannot serve TLS with this backend"); \
    }

// Runs every test against one server, one window and one updater. As the updater lives on from
// test to test, a check left unfinished would reach into the next one; init() therefore resets the
// server and the address, and tests wait for their check to end.
class UpdaterTest : public QObject {
    Q_OBJECT

  private slots:
    // The order counts: the certificate has to be loaded before it is trusted, and the port has to
    // be known before init() builds an address from it.
    void initTestCase() {
        const QString tls = qEnvironmentVariable("KIVREL_TEST_TLS_DIR");
        QVERIFY2(server.loadIdentity(tls), qPrintable("no test certificate in " + tls));
        server.trustForThisProcess();
        QVERIFY(server.listenOnLoopback());
        window.resize(400, 300);
        window.show();
    }
    void init() {
        server.routes.clear();
        server.requestedPaths.clear();
        server.userAgents.clear();
        server.connections = 0;
        answerer = std::make_unique<ModalAnswerer>();
        // Set again for each test because refusedVersionAddresses() points it elsewhere. The
        // updater already exists by then, so the tests rely on the address being read at the time
        // of the check.
        qputenv("KIVREL_UPDATE_URL", server.url("/version").toUtf8());
        // matchingDigestStartsTheDownload() leaves its file in place, which would spoil a later
        // test that expects none.
        QFile::remove(downloadTarget());
    }
    void cleanup() {
        // Has to come before the reset, since it looks at what the answerer recorded.
        VERIFY_ALL_ANSWERED(*answerer);
        answerer.reset();
    }
    void cleanupTestCase() { kivrel::removePrivateTempRoot(); }

    void versionOrder_data() {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << "1.0.8"
                               << "1.0.8" << false;
        QTest::newRow("older") << "1.0.7"
                               << "1.0.8" << false;
        QTest::newRow("newer patch") << "1.0.9"
                                     << "1.0.8" << true;
        // As text "1.0.10" would sort before "1.0.9"; part by part, 10 is greater than 9.
        QTest::newRow("numbers, not text") << "1.0.10"
                                           << "1.0.9" << true;
        QTest::newRow("newer minor, fewer parts") << "1.1"
                                                  << "1.0.8" << true;
        QTest::newRow("missing part is 0") << "1.0"
                                           << "1.0.0" << false;
        // "8a" counts as 0 as a whole, not as 8, so 1.0.8a is 1.0.0 and older than 1.0.8.
        QTest::newRow("non-numeric part is 0") << "1.0.8a"
                                               << "1.0.8" << false;
        // The gap holds its place as 0, giving 1.0.8. Were it dropped, 1.8 would come out as
        // newer.
        QTest::newRow("empty part kept") << "1..8"
                                         << "1.0.8" << false;
        QTest::newRow("empty part is 0") << "1..9"
                                         << "1.0.8" << true;
        QTest::newRow("longer") << "1.0.8.1"
                                << "1.0.8" << true;
    }
    void versionOrder() {
        QFETCH(QString, remote);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(kivrel::isNewerVersion(remote, current), newer);
    }

    // A name with a separator, a drive or only dots is replaced as a whole. It is not cut down to
    // its last part: "a/b.exe" does not become "b.exe".
    void fileNames_data() {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("used");
        QTest::newRow("plain") << "Kivrel-1.0.9.exe"
                               << "Kivrel-1.0.9.exe";
        QTest::newRow("empty") << ""
                               << "Kivrel-update.exe";
        QTest::newRow("parent, backslash") << "..\\setup.exe"
                                           << "Kivrel-update.exe";
        QTest::newRow("drive") << "C:\\x.exe"
                               << "Kivrel-update.exe";
        QTest::newRow("slash") << "a/b.exe"
                               << "Kivrel-update.exe";
        QTest::newRow("dot") << "."
                             << "Kivrel-update.exe";
        QTest::newRow("dot dot") << ".."
                                 << "Kivrel-update.exe";
    }
    void fileNames() {
        QFETCH(QString, suggested);
        QFETCH(QString, used);
        QCOMPARE(kivrel::updateFileName(suggested), used);
    }

    void onlyHttpsAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https") << "https://127.0.0.1:1/api/version/kivrel" << true;
        // QUrl turns the scheme into lower case while parsing, so the spelling makes no
        // difference.
        QTest::newRow("upper-case scheme") << "HTTPS://127.0.0.1/x" << true;
        QTest::newRow("http") << "http://127.0.0.1/x" << false;
        QTest::newRow("file") << "file:///tmp/version.json" << false;
        QTest::newRow("no scheme") << "127.0.0.1/x" << false;
        // The scheme alone is not enough; an address with an empty host is refused as well.
        QTest::newRow("https without host") << "https:///x" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
    }
    void onlyHttpsAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, taken);
        QCOMPARE(kivrel::isSecureUpdateUrl(QUrl(url, QUrl::TolerantMode)), taken);
    }

    void versionsNotNewer_data() {
        QTest::addColumn<QString>("remote");
        QTest::newRow("older") << "1.0.7";
        QTest::newRow("equal") << "1.0.8";
        // Filled up to 1.0.0, which is below 1.0.8, so no update is offered.
        QTest::newRow("equal with fewer parts") << "1.0";
        QTest::newRow("non-numeric part") << "1.0.8a";
    }
    void versionsNotNewer() {
        REQUIRE_SERVING_TLS();
        QFETCH(QString, remote);
        // The digest matches nothing, which does not matter here: without a newer version there is
        // no download to compare it with.
        serve("/version", versionJson(remote, server.url("/installer"), "00"));
        QString text;
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, kLatest);
        QCOMPARE(server.requestedPaths, QList<QByteArray>{"/version"});
        // The product name and version in the header are those given to the updater's constructor.
        QCOMPARE(server.userAgents, QList<QByteArray>{"Ostrane-kivrel/1.0.8"});

        // Silent: nothing at all, and the updater is free for the next check afterwards.
        updater.check(true);
        QTRY_COMPARE(server.requestedPaths.size(), 2);
        // Leaves time for a message box to appear; with no handler queued, the answerer would
        // record it as unexpected and cleanup() would fail.
        QTest::qWait(200);
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        // The third request proves that the silent check let go of the updater; a check still
        // counted as running would have swallowed this call.
        QCOMPARE(server.requestedPaths.size(), 3);
    }

    void unreadableAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        const QByteArray installer = server.url("/installer").toUtf8();
        QTest::newRow("not JSON") << QByteArray("<html>update</html>");
        QTest::newRow("an array") << QByteArray("[\"1.0.9\"]");
        // Each of these answers names a newer version but lacks one thing, so that the missing
        // field alone is what makes it unreadable.
        QTest::newRow("no sha256") << QByteArray("{\"version\":\"1.0.9\",\"url\":\"" + installer + "\"}");
        QTest::newRow("no url") << QByteArray("{\"version\":\"1.0.9\",\"sha256\":\"ab\"}");
        QTest::newRow("version not a string")
            << QByteArray("{\"version\":109,\"url\":\"" + installer + "\",\"sha256\":\"ab\"}");
        // Complete and newer, but refused for the scheme of the download address, before any offer
        // is shown.
        QTest::newRow("download over http") << versionJson("1.0.9", "http://127.0.0.1:1/installer", "ab");
        QTest::newRow("download from a file") << versionJson("1.0.9", "file:///tmp/installer.exe", "ab");
    }
    void unreadableAnswers() {
        REQUIRE_SERVING_TLS();
        QFETCH(QByteArray, body);
        serve("/version", body);
        QString text;
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, kUnreadable);
        updater.check(true);
        QTRY_COMPARE(server.requestedPaths.size(), 2);
        QTest::qWait(200);
        // Two version requests and nothing else: the installer was not asked for in either mode.
        QCOMPARE(server.requestedPaths, (QList<QByteArray>{"/version", "/version"}));
    }

    void networkErrorOnlyWhenAsked() {
        REQUIRE_SERVING_TLS();
        // No route: the server answers 404.
        QString text;
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QVERIFY2(text.startsWith(QStringLiteral("업데이트 확인 실패:\n")), qPrintable(text));
        // Something has to follow the heading, namely the reason for the failure.
        QVERIFY(text.size() > QStringLiteral("업데이트 확인 실패:\n").size());
        updater.check(true);
        QTRY_COMPARE(server.requestedPaths.size(), 2);
        QTest::qWait(200);
    }

    void refusedVersionAddresses_data() {
        QTest::addColumn<QString>("url");
        // PORT and FILE are filled in by the test itself, because the file exists only while it
        // runs.
        QTest::newRow("plain http") << QStringLiteral("http://127.0.0.1:PORT/version");
        QTest::newRow("local file") << QStringLiteral("file://FILE");
    }
    // Needs no TLS answer and so runs with every backend: the address has to be refused before a
    // connection is opened.
    void refusedVersionAddresses() {
        QFETCH(QString, url);
        // The file says a newer version is there; it is never read.
        QTemporaryDir dir;
        const QString local = QDir(dir.path()).filePath("version.json");
        QFile json(local);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(versionJson("9.9.9", server.url("/installer"), sha256Hex(kInstaller)));
        json.close();
        // The same offer waits on the server, so an updater that followed the address would find a
        // newer version there too.
        serve("/version", versionJson("9.9.9", server.url("/installer"), sha256Hex(kInstaller)));
        url.replace("PORT", QString::number(server.serverPort()));
        url.replace("FILE", QUrl::fromLocalFile(local).path());
        qputenv("KIVREL_UPDATE_URL", url.toUtf8());

        QString text;
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, kUnreadable);
        updater.check(true);  // silent: refused without a word
        QTest::qWait(200);
        // Counts connections rather than requests, since a plain HTTP request would reach the port
        // but never get through the handshake to be logged.
        QCOMPARE(server.connections, 0);
    }

    void pressingTwiceAsksOnce() {
        REQUIRE_SERVING_TLS();
        serve("/version", versionJson("1.0.8", server.url("/installer"), "00"));
        QString text;
        answerer->expect(expectBox(&text));
        updater.check(false);
        // Called before the event loop runs again, so the first check is still under way and this
        // one has to be ignored. One handler is queued; a second box would be recorded as
        // unexpected.
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QTest::qWait(200);
        QCOMPARE(server.requestedPaths.size(), 1);
    }

    void offerShowsNotesAsText() {
        REQUIRE_SERVING_TLS();
        // Single quotes in the link keep the text valid inside the JSON string without escaping.
        const QString notes = QStringLiteral("<b>bold</b> & <a href='https://127.0.0.1/'>link</a>");
        serve("/version", versionJson("1.1", server.url("/installer"), "00", QString(), notes));
        QString text;
        QString informative;
        // Starts as true so that the test fails when no label with the informative text is found.
        bool linksOpen = true;
        answerer->expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box != nullptr);
            text = box->text();
            QCOMPARE(box->icon(), QMessageBox::Information);
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                // The box has several labels; the one with the notes is known by its text being
                // the informative text.
                if (label->text() == box->informativeText()) {
                    informative = shownText(label);
                    // A link counts as open only if the label follows links, would be drawn as
                    // rich text and really contains an anchor.
                    linksOpen = label->openExternalLinks() && label->textFormat() != Qt::PlainText &&
                                Qt::mightBeRichText(label->text()) && label->text().contains("<a ");
                }
            }
            clickButton(widget, QStringLiteral("나중에"));
        });
        updater.check(true);  // a silent check still offers
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, QStringLiteral("새 버전 v1.1 이 있습니다. (현재 v1.0.8)"));
        // The reader has to see the tags themselves as typed, which holds only if they were
        // escaped or shown as plain text.
        QCOMPARE(informative.simplified(), notes);
        QVERIFY(!linksOpen);
        QTest::qWait(100);
        QCOMPARE(server.requestedPaths, QList<QByteArray>{"/version"});  // "Later" downloads nothing
    }

    void digestMismatchRemovesTheFile() {
        REQUIRE_SERVING_TLS();
        serve("/installer", kInstaller);
        // Has the length of a SHA-256 in hex but is not the installer's digest, so the file is
        // fetched in full and then rejected.
        serve("/version", versionJson("1.0.9", server.url("/installer"), QString(64, QLatin1Char('0'))));
        QString text;
        // Handlers run in the order queued: the first accepts the offer, the second takes the
        // message after the download.
        answerer->expect(accept());
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, QStringLiteral("다운로드한 파일이 손상되었습니다 (SHA-256 불일치)."));
        QCOMPARE(server.requestedPaths, (QList<QByteArray>{"/version", "/installer"}));
        QVERIFY(!QFileInfo::exists(downloadTarget()));
        QTRY_VERIFY(window.findChild<QProgressDialog*>() == nullptr);
    }

    void matchingDigestStartsTheDownload() {
        REQUIRE_SERVING_TLS();
        // The digest in upper case matches; the server's file name with a path is not used. The
        // bytes are no program, so starting them fails and the file stays where it was put.
        serve("/installer", kInstaller);
        // The four backslashes are two in the JSON and one after parsing, so the suggested name is
        // "..\setup.exe". It is refused, and the file ends up at downloadTarget().
        serve("/version", versionJson("1.0.9", server.url("/installer"), sha256Hex(kInstaller).toUpper(),
                                      QStringLiteral("..\\\\setup.exe")));
        QString text;
        answerer->expect(accept());
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QCOMPARE(text, QStringLiteral("설치 프로그램을 실행할 수 없습니다."));
        QFile downloaded(downloadTarget());
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), kInstaller);
        // The file has to lie directly in the private folder, not beside or below it.
        QVERIFY(QFileInfo(downloaded).absolutePath() ==
                QFileInfo(kivrel::privateTempRoot()).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(QDir::temp().filePath("setup.exe")));
    }

    void failedDownloadRemovesTheFile() {
        REQUIRE_SERVING_TLS();
        // The offer itself is valid, but the path has no route, so only the download fails, with a
        // 404.
        serve("/version", versionJson("1.0.9", server.url("/missing"), sha256Hex(kInstaller)));
        QString text;
        answerer->expect(accept());
        answerer->expect(expectBox(&text));
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QVERIFY2(text.startsWith(QStringLiteral("다운로드 실패:\n")), qPrintable(text));
        // The body of the 404 answer must not be left behind as if it were an installer.
        QVERIFY(!QFileInfo::exists(downloadTarget()));
    }

    void cancelledDownloadRemovesTheFileQuietly() {
        REQUIRE_SERVING_TLS();
        HttpsTestServer::Response stalled;
        // 1 MiB is announced and only 8192 bytes arrive, so the download cannot finish by itself
        // and is still running when it is cancelled.
        stalled.body = QByteArray(1 << 20, 'k');
        stalled.stallAfter = 8192;
        server.routes.insert("/installer", stalled);
        serve("/version", versionJson("1.0.9", server.url("/installer"), sha256Hex(stalled.body)));
        answerer->expect(accept());
        updater.check(false);
        QTRY_VERIFY(answerer->allAnswered());
        QTRY_VERIFY(window.findChild<QProgressDialog*>() != nullptr);
        QProgressDialog* progress = window.findChild<QProgressDialog*>();
        QCOMPARE(progress->labelText(), QStringLiteral("업데이트 다운로드 중..."));
        QCOMPARE(progress->maximum(), 1000);
        // Progress counts in thousandths: 8192 * 1000 / 1048576 is 7.8, cut to 7. The first half
        // alone gives 3, so this waits for the second part as well.
        QTRY_COMPARE(progress->value(), 8192 * 1000 / (1 << 20));
        // Shows that a partial file is there, without which its absence after cancelling would
        // prove nothing.
        QVERIFY(QFileInfo::exists(downloadTarget()));
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("취소"));
        cancel->click();
        // Cancelling takes effect through the event loop, so the file and the dialog are waited
        // for.
        QTRY_VERIFY(!QFileInfo::exists(downloadTarget()));
        QTRY_VERIFY(window.findChild<QProgressDialog*>() == nullptr);
        QTest::qWait(200);  // and no message: the answerer would record one
    }

  private:
    // Answers the path with status 200 and the whole body, replacing an earlier route for it.
    void serve(const QByteArray& path, const QByteArray& body) {
        HttpsTestServer::Response response;
        response.body = body;
        server.routes.insert(path, response);
    }
    static ModalAnswerer::Handler accept() {
        return [](QWidget* widget) { clickButton(widget, QStringLiteral("지금 업데이트")); };
    }

    HttpsTestServer server;
    QWidget window;
    // Declared after the window it points to, so it is destroyed first. Most expected texts and
    // version rows depend on 1.0.8.
    Updater updater{&window, QStringLiteral("kivrel"), QStringLiteral("1.0.8")};
    std::unique_ptr<ModalAnswerer> answerer;
};

QTEST_MAIN(UpdaterTest)
#include "updater_test.moc"
