// The window's update checks: the silent one a little after start, which the setting turns off, and
// the one from the Help menu, which runs whatever the setting says. A plain TCP listener on
// 127.0.0.1 stands in for the update server: it counts the connections and closes each at once, so
// every check ends in a network error, which only the interactive one reports.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "appearance/settings.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "window/main_window.h"

namespace {

// The time after which the window has surely started its check at start-up, if it is going to.
constexpr int kPastTheStartCheckMs = 3500;

QAction* menuEntry(MainWindow& window, const QString& menu, const QString& entry) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() == menu) {
            for (QAction* item : top->menu()->actions()) {
                if (item->text() == entry) {
                    return item;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

class WindowUpdateCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                socket->abort();
                socket->deleteLater();
            }
        });
        qputenv("KIVREL_UPDATE_URL",
                QStringLiteral("https://127.0.0.1:%1/version").arg(server.serverPort()).toUtf8());
    }
    void init() {
        kivrel::appSettings().clear();
        connections = 0;
    }

    void silentCheckAfterStartWithoutTheSetting() {
        ModalAnswerer answerer;
        MainWindow window;
        QCoreApplication::processEvents();
        QCOMPARE(connections, 0);  // not at once: a little after start
        QTRY_COMPARE_WITH_TIMEOUT(connections, 1, 10000);
        QTest::qWait(500);  // the failed answer arrives; a silent check shows nothing
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
        QCOMPARE(connections, 1);
    }

    void noCheckAtStartWhenTurnedOffButTheMenuStillChecks() {
        kivrel::appSettings().setValue(kivrel::settings_key::checkUpdates, false);
        ModalAnswerer answerer;
        MainWindow window;
        QTest::qWait(kPastTheStartCheckMs);
        QCOMPARE(connections, 0);

        QAction* check = menuEntry(window, QStringLiteral("도움말(&H)"), QStringLiteral("업데이트 확인..."));
        QVERIFY(check != nullptr);
        QString text;
        answerer.expect(expectBox(&text));
        check->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), 10000);
        QVERIFY2(text.startsWith(QStringLiteral("업데이트 확인 실패:\n")), qPrintable(text));
        QCOMPARE(connections, 1);
        QVERIFY(answerer.unexpected.isEmpty());
    }

  private:
    TestSettings testSettings;
    QTcpServer server;
    int connections = 0;
};

QTEST_MAIN(WindowUpdateCheckTest)
#include "window_update_check_test.moc"
