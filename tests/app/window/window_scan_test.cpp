// The malware scan of the open archive against a stand-in antivirus: the threat box with at most
// 20 lines, the all-clear box with its notes, empty and large files, failures and cancels, and the
// scan folder gone after each.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "any/create.h"
#include "jobs/task_dialog.h"
#include "platform/native_path.h"
#include "platform/private_temp_root.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "scan/test_scanner.h"
#include "support/files.h"
#include "window/operations_support.h"

using kivrel::platform::nativePath;

namespace {

// A copy of what a message box showed, for comparing after it has closed. When no box was recorded
// it keeps empty strings and NoIcon.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The handler writes through the pointer while the box is shown, so the Box must outlive the scan.
// If another kind of widget appears, the check leaves the handler early and the Box keeps its
// defaults.
ModalAnswerer::Handler recordBox(Box* box) {
    return [box](QWidget* widget) {
        auto* shown = qobject_cast<QMessageBox*>(widget);
        QVERIFY2(shown != nullptr, "not a message box");
        *box = {shown->windowTitle(), shown->text(), shown->icon()};
        // Closed only after the copy, since the widget may be gone afterwards.
        closeBox(widget);
    };
}

// Rebuilds the path of the scan folder from the process id, which works because the window runs
// inside the test process. If the naming drifted apart, the checks that the folder is gone would
// pass for nothing. cancelRemovesTheFolder guards against that by seeing the folder exist during a
// scan.
QString scanFolder() {
    return kivrel::privateTempPath(QStringLiteral("kivrel-scan-%1").arg(QCoreApplication::applicationPid()));
}

}  // namespace

// A test first writes files into the tree and sets up the scanner, then calls scan(), which packs
// whatever the tree holds at that moment. init() and cleanup() run around each test, and cleanup()
// holds the check that the scan folder is gone, so the tests named for it need not repeat it.
class WindowScanTest : public QObject {
    Q_OBJECT

  private slots:
    void needsAnArchive() {
        // Does not go through scan(), which would open an archive first.
        MainWindow window;
        ModalAnswerer answerer;
        Box box;
        answerer.expect(recordBox(&box));
        window.scanArchive();
        QCOMPARE(box.text, QStringLiteral("먼저 압축 파일을 여세요."));
        QCOMPARE(box.icon, QMessageBox::Information);
    }

    // 22 threats and 3 failed calls: all 22 are counted, 20 lines are listed.
    void threatsFound() {
        // 22 threats and 3 failures make 25 possible lines, so the limit of 20 has to cut some.
        // The heading still gives 22: failures are not counted as threats.
        for (int i = 0; i < 22; ++i) {
            write(QStringLiteral("bad/v%1.com").arg(i), scantest::testVirus());
        }
        for (int i = 0; i < 3; ++i) {
            write(QStringLiteral("sub/dir/broken%1.bin").arg(i), "cannot be scanned");
        }
        // The failing files are given by bare name, while the box lists them with their folders,
        // as in "sub/dir/broken0.bin".
        scanner->failingNames = {"broken0.bin", "broken1.bin", "broken2.bin"};
        const Box box = scan();
        QCOMPARE(box.title, QStringLiteral("키브렌 - 위협 발견"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        const QString head = QStringLiteral("위협 22건이 발견되었습니다!\n이 압축 파일을 풀지 마세요.\n\n");
        QVERIFY2(box.text.startsWith(head), qPrintable(box.text));
        // A newline at the end of the text would give a 21st, empty element, so the count also
        // shows that the list ends without one.
        const QStringList lines = box.text.mid(head.size()).split('\n');
        QCOMPARE(lines.size(), 20);
        // Each line may be a threat or a failure, because the test does not fix which of the 25
        // make up the 20.
        for (const QString& line : lines) {
            QVERIFY2(line.contains(QRegularExpression("^bad/v\\d+\\.com - 위협 감지$")) ||
                         line.contains(QRegularExpression("^sub/dir/broken\\d\\.bin - 검사 실패 \\(AMSI 오류 "
                                                          "0x8007000d - 백신 실시간 보호를 확인하세요\\)$")),
                     qPrintable(line));
        }
    }

    void failedCallWithoutThreat() {
        write("clean.txt", "clean");
        write("broken.bin", "cannot be scanned");
        scanner->failingNames = {"broken.bin"};
        const Box box = scan();
        QCOMPARE(box.title, QStringLiteral("키브렌"));
        QCOMPARE(box.icon, QMessageBox::Information);
        // A failed call alone leaves the all-clear box and its Information icon in place.
        // broken.bin still counts among the two files and is named under the notes.
        QCOMPARE(box.text,
                 QStringLiteral("위협이 발견되지 않았습니다.\n파일 2개 검사\n\n주의:\nbroken.bin - 검사 실패 "
                                "(AMSI 오류 0x8007000d - 백신 실시간 보호를 확인하세요)"));
    }

    void onlyAnEmptyFile() {
        write("empty.txt", "");
        const Box box = scan();
        QCOMPARE(box.text, QStringLiteral("위협이 발견되지 않았습니다.\n파일 1개 검사"));
        // The empty file is counted in the box, but nothing was handed to the scanner for it.
        QVERIFY(scanner->lengths.empty());
    }

    void largeFileScannedPartially() {
        // Created empty and then extended to 100 MiB (104857600 bytes), so the test need not hold
        // that much content in memory.
        kiv::test::writeFile(nativePath(tree.path() + "/big.img"), std::string());
        std::filesystem::resize_file(nativePath(tree.path() + "/big.img"), 100u << 20);
        const Box box = scan();
        QCOMPARE(box.text, QStringLiteral(
                               "위협이 발견되지 않았습니다.\n파일 1개 검사 (64MB 초과 1개는 앞부분만 검사)"));
        // 64 MiB is 67108864 bytes. The list has one element, so the front part arrives in a
        // single call and the remaining 36 MiB are not passed on.
        QCOMPARE(scanner->lengths, std::vector<std::uint32_t>{67108864u});
    }

    // A missing password fails the extraction: the core's message under the scan's failure title.
    void failureRemovesTheFolder() {
        write("a.txt", "text");
        kiv::any::CreateOptions options;
        options.password = "secret";
        const Box box = scan(options);
        // Only the title and the word "password" are fixed, so the core may phrase the rest of its
        // message freely.
        QVERIFY2(box.text.startsWith("검사 실패:\n") && box.text.contains("password"), qPrintable(box.text));
        QCOMPARE(box.icon, QMessageBox::Warning);
    }

    void cancelRemovesTheFolder() {
        // Four files, so that three are still waiting when the cancel arrives at the first. Fewer
        // would not show that the scan stops early.
        for (int i = 0; i < 4; ++i) {
            write(QStringLiteral("f%1.bin").arg(i), std::string(1 << 20, char('a' + i)));
        }
        // At the first file, Cancel is pressed on the progress dialog (on the GUI thread, which
        // runs the dialog's loop while the worker waits).
        scanner->beforeScan = [this](const std::wstring&) {
            // Runs on the worker thread. The test reads the flag only after scanArchive() has
            // returned.
            sawFolder = QDir(scanFolder()).exists();
            // The blocking call holds the worker until the cancel has been requested. With a plain
            // queued call it could go on to further files first, and the count of one below would
            // depend on timing. Called from the GUI thread itself, it would deadlock.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    if (auto* dialog = qobject_cast<TaskDialog*>(QApplication::activeModalWidget())) {
                        dialog->requestCancel();
                    }
                },
                Qt::BlockingQueuedConnection);
        };
        // A cancel shows no box, so none is expected and the empty result is dropped. The checks
        // below use the probe and the scanner, which stay alive after scan().
        scan({}, false);
        QCOMPARE(probe->statusLabel()->text(), QStringLiteral("작업이 취소되었습니다"));
        QVERIFY(sawFolder);
        // One recorded length means that the scan stopped after the first file. The two zeros
        // below require the cancelled scan to have closed its session and its context as well.
        QCOMPARE(scanner->lengths.size(), std::size_t(1));
        QCOMPARE(scanner->openSessions, 0);
        QCOMPARE(scanner->openContexts, 0);
    }

    // Without the stand-in, the system's AMSI: natively there is none.
    void systemAmsi() {
        write("harmless.txt", "harmless text");
        archive = writeArchive({});
        MainWindow window;
        window.openArchive(archive);
        kivrel::amsi::setApiForTests(nullptr);
        ModalAnswerer answerer;
        Box box;
        answerer.expect(recordBox(&box));
        window.scanArchive();
        // Put back before the first check, because a failing check returns from the test at once
        // and would leave the system's interface selected.
        kivrel::amsi::setApiForTests(scanner.get());
        QVERIFY(answerer.allAnswered());
        // On Windows the result depends on the machine's antivirus and several texts are accepted
        // below, so the log records which one came.
        qInfo("the system's AMSI: %s", qPrintable(box.text));
#ifndef _WIN32
        QCOMPARE(box.text,
                 QStringLiteral("검사 실패:\nAMSI를 초기화할 수 없습니다 (실시간 백신이 꺼져 있거나 없음)"));
#else
        QVERIFY2(box.text.startsWith("위협이 발견되지 않았습니다.\n파일 1개 검사") ||
                     box.text == "검사 실패:\nAMSI를 초기화할 수 없습니다 (실시간 백신이 꺼져 있거나 없음)" ||
                     box.text == "검사 실패:\nAMSI 세션을 열 수 없습니다",
                 qPrintable(box.text));
#endif
        QVERIFY(!QDir(scanFolder()).exists());
    }

    void init() {
        QVERIFY(tree.isValid());
        scanner = std::make_unique<scantest::TestScanner>();
        sawFolder = false;
    }

    void cleanup() {
        // The same temporary folder serves every test, so its files would otherwise be packed into
        // the next test's archive. Removing it deletes the folder itself, hence the mkpath() that
        // follows.
        QDir(tree.path()).removeRecursively();
        QDir().mkpath(tree.path());
        // The probe refers to the window and so goes first. The scanner goes after the window that
        // was scanning with it.
        probe.reset();
        window.reset();
        scanner.reset();
        // Every way out of a scan leaves no scan folder behind.
        QVERIFY(!QDir(scanFolder()).exists());
    }

  private:
    void write(const QString& name, const std::string& content) {
        kiv::test::writeFile(nativePath(tree.path() + "/" + name), content);
    }

    QString writeArchive(const kiv::any::CreateOptions& options) {
        std::vector<std::filesystem::path> inputs;
        // Only the top level is listed. A folder such as "bad" is passed as one input, and its
        // files come along as "bad/v0.com".
        for (const QString& name : QDir(tree.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            inputs.push_back(nativePath(tree.path() + "/" + name));
        }
        const QString path = out.path() + "/scanned.kiv";
        // Each test writes to the same path, so the archive of the previous one is removed first.
        // When there is none, the call just returns false.
        QFile::remove(path);
        kiv::any::create(nativePath(path), inputs, options, {});
        return path;
    }

    // Packs the tree, opens it, scans it and returns the box shown (none expected after a cancel).
    Box scan(const kiv::any::CreateOptions& options = {}, bool expectBox = true) {
        // Window and probe are members, so that a test can look at them after this returns. The
        // answerer lives only for the call.
        archive = writeArchive(options);
        window = std::make_unique<MainWindow>();
        probe = std::make_unique<MainWindowProbe>(*window);
        window->openArchive(archive);
        ModalAnswerer answerer;
        Box box;
        if (expectBox) {
            answerer.expect(recordBox(&box));
        }
        window->scanArchive();
        // Inside a lambda without a result because a check macro leaves by a plain return, which a
        // function returning Box does not allow.
        [&] { VERIFY_ALL_ANSWERED(answerer); }();
        return box;
    }

    TestSettings testSettings;
    // The archive goes into a folder of its own. Inside the tree it would be listed among the
    // inputs for packing.
    QTemporaryDir tree, out;
    std::unique_ptr<scantest::TestScanner> scanner;
    QString archive;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MainWindowProbe> probe;
    bool sawFolder = false;
};

QTEST_MAIN(WindowScanTest)
#include "window_scan_test.moc"
