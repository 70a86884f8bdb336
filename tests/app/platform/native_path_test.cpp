// Paths in the core's messages, shown with the system's separators.
#include <QTest>

#include "platform/native_path.h"

// Runs a table of messages through two path functions. QTest calls the slot with the _data suffix
// first, then the test slot once for each row. withBackslashedDrivePaths must give the same result
// on every system, while withNativePaths must match it on Windows and return the message unchanged
// elsewhere.
class NativePathTest : public QObject {
    Q_OBJECT

  private slots:
    void drivePathsGetBackslashes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a file") << "cannot open: C:/users/me/a.kiv"
                                << "cannot open: C:\\users\\me\\a.kiv";
        QTest::newRow("two, one quoted") << "rename \"c:/a/b.tmp\" to D:/x/y"
                                         << "rename \"c:\\a\\b.tmp\" to D:\\x\\y";
        // Both lines are converted, and the bracket and line break around the paths must come
        // through untouched.
        QTest::newRow("in brackets, up to the line's end")
            << "filesystem error: Permission denied [C:/a/b]\nnext: E:/z"
            << "filesystem error: Permission denied [C:\\a\\b]\nnext: E:\\z";
        QTest::newRow("entry names keep their slashes") << "CRC failed: docs/img/a.png"
                                                        << "CRC failed: docs/img/a.png";
        // The "d:/" here follows the letter "a", so it must not count as the start of a drive
        // path.
        QTest::newRow("no drive inside a word") << "bad:/x/y"
                                                << "bad:/x/y";
        QTest::newRow("a Linux path") << "cannot open: /home/me/a.kiv"
                                      << "cannot open: /home/me/a.kiv";
    }

    void drivePathsGetBackslashes() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(kivrel::platform::withBackslashedDrivePaths(message), shown);
#ifdef _WIN32
        QCOMPARE(kivrel::platform::withNativePaths(message), shown);
#else
        QCOMPARE(kivrel::platform::withNativePaths(message), message);
#endif
    }
};

QTEST_MAIN(NativePathTest)
#include "native_path_test.moc"
