// The folder scan against a stand-in antivirus: threats, failed calls, unreadable and empty files,
// the 64 MiB cap, the starting failures, and the handles closed on every way out; then what the
// system's own AMSI answers here.

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/errors.h"
#include "scan/scan_folder.h"
#include "scan/test_scanner.h"
#include "support/files.h"
#include "support/temp_dir.h"

using kiv::test::TempDir;
using kiv::test::writeFile;
using scantest::TestScanner;

namespace {

const QString kThreat = QStringLiteral("위협 감지");
const QString kUnreadable = QStringLiteral("파일을 읽을 수 없음 (백신이 격리했을 수 있음)");
// These two are narrow strings because they are compared with the UTF-8 text of what(); the
// messages of findings are QStrings.
const char* const kAmsiStart = "AMSI를 초기화할 수 없습니다 (실시간 백신이 꺼져 있거나 없음)";
const char* const kAmsiSession = "AMSI 세션을 열 수 없습니다";

// The result points into the report, so it is valid only while the report lives unchanged. Null
// means there is no finding for that path, which is also the case for a file that scanned without
// trouble.
const kivscan::Finding* findingFor(const kivscan::Report& report, const QString& path) {
    const auto it = std::find_if(report.findings.begin(), report.findings.end(),
                                 [&](const kivscan::Finding& finding) { return finding.path == path; });
    return it == report.findings.end() ? nullptr : &*it;
}

}  // namespace

// A TestScanner is never passed to scanFolder: it takes effect by being alive, so it has to be
// created before the scan. systemAmsi creates none and so reaches the system's AMSI.
class ScanFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void threatsAndFailedCalls() {
        TempDir dir;
        writeFile(dir / "sub" / "dir" / "file.exe", scantest::testVirus());
        writeFile(dir / "clean.txt", std::string("nothing to see"));
        writeFile(dir / "broken.bin", std::string("the scanner fails on this one"));
        TestScanner scanner;
        // Matched by file name; the scanner call for this file returns an error instead of a
        // verdict.
        scanner.failingNames = {"broken.bin"};
        std::uint64_t lastDone = 0, lastTotal = 0;
        const kivscan::Report report =
            kivscan::scanFolder(dir.path(), [&](std::uint64_t done, std::uint64_t total) {
                lastDone = done;
                lastTotal = total;
            });

        QCOMPARE(QString::fromStdWString(scanner.appName), QStringLiteral("Kivrel"));
        // The file whose call failed counts as scanned too, since it was read and handed over.
        QCOMPARE(report.scannedFiles, 3u);
        QCOMPARE(report.truncatedFiles, 0u);
        QCOMPARE(report.findings.size(), std::size_t(2));
        // Paths are relative to the scanned folder and use forward slashes, whatever the
        // platform's separator.
        const kivscan::Finding* threat = findingFor(report, "sub/dir/file.exe");
        QVERIFY(threat != nullptr);
        QVERIFY(threat->flagged);
        QCOMPARE(threat->message, kThreat);
        const kivscan::Finding* failed = findingFor(report, "broken.bin");
        QVERIFY(failed != nullptr);
        // Both a threat and a failed call are findings; only this flag tells them apart.
        QVERIFY(!failed->flagged);
        QCOMPARE(failed->message,
                 QStringLiteral("검사 실패 (AMSI 오류 0x8007000d - 백신 실시간 보호를 확인하세요)"));
        // 14 and 29 are the lengths of the other two texts. The failed file's bytes are included,
        // so progress still ends at done equal to total.
        const std::uint64_t bytes = scantest::testVirus().size() + 14 + 29;
        QCOMPARE(lastTotal, bytes);
        QCOMPARE(lastDone, bytes);
        QCOMPARE(scanner.openSessions, 0);
        QCOMPARE(scanner.openContexts, 0);
    }

    void emptyFilesNeedNoCall() {
        TempDir dir;
        writeFile(dir / "empty", std::string());
        TestScanner scanner;
        int reports = 0;
        const kivscan::Report report =
            kivscan::scanFolder(dir.path(), [&](std::uint64_t, std::uint64_t) { ++reports; });
        QCOMPARE(report.scannedFiles, 1u);
        QVERIFY(report.findings.empty());
        // Nothing was handed to the scanner, yet the file counts as scanned.
        QVERIFY(scanner.lengths.empty());
        // With no bytes to scan there is no progress either, so a caller cannot rely on getting at
        // least one report.
        QCOMPARE(reports, 0);
    }

    void largeFilesAreScannedUpToTheCap() {
        TempDir dir;
        const std::filesystem::path big = dir / "big.iso";
        writeFile(big, std::string("start"));
        // Growing the file to 100 MiB fills the rest with zeros and saves the test from writing
        // them.
        std::filesystem::resize_file(big, 100u << 20);
        TestScanner scanner;
        std::uint64_t lastTotal = 0;
        const kivscan::Report report =
            kivscan::scanFolder(dir.path(), [&](std::uint64_t, std::uint64_t total) { lastTotal = total; });
        QCOMPARE(report.scannedFiles, 1u);
        QCOMPARE(report.truncatedFiles, 1u);
        // One call with 64 * 1048576 bytes: the remaining 36 MiB are left out, not passed on in
        // further calls.
        QCOMPARE(scanner.lengths, std::vector<std::uint32_t>{67108864u});
        // The total counts the capped size. Counting all 100 MiB would leave progress stuck at 64%
        // at the end.
        QCOMPARE(lastTotal, std::uint64_t(67108864));
    }

    // A file that disappears between the listing and its turn (quarantined by real-time
    // protection, say) is flagged as unreadable, not counted, and the scan goes on.
    void vanishedFilesAreUnreadable() {
        TempDir dir;
        writeFile(dir / "vanish1", std::string("one"));
        writeFile(dir / "vanish2", std::string("two"));
        TestScanner scanner;
        // The order of a folder listing is not fixed, so the hook removes whichever file is not
        // being scanned. That one is already listed but not yet read.
        scanner.beforeScan = [&](const std::wstring& scanned) {
            for (const char* name : {"vanish1", "vanish2"}) {
                if (std::filesystem::path(scanned).filename() != name) {
                    // The error code overload keeps a failed removal from throwing through the
                    // scan.
                    std::error_code ignored;
                    std::filesystem::remove(dir / name, ignored);
                }
            }
        };
        // An empty function is accepted here: progress is optional.
        const kivscan::Report report = kivscan::scanFolder(dir.path(), {});
        QCOMPARE(report.scannedFiles, 1u);
        QCOMPARE(report.findings.size(), std::size_t(1));
        QVERIFY(report.findings[0].path.startsWith("vanish"));
        // Flagged like a threat, unlike a failed scanner call, because the file may have been
        // quarantined.
        QVERIFY(report.findings[0].flagged);
        QCOMPARE(report.findings[0].message, kUnreadable);
    }

    void startingFailures_data() {
        QTest::addColumn<int>("initialize");
        QTest::addColumn<int>("session");
        QTest::addColumn<QString>("message");
        // The codes are failing HRESULTs with the top bit set, so they are written as unsigned and
        // cast to the int column. A 0 lets that step succeed.
        QTest::newRow("no AMSI") << int(0x80004005u) << 0 << QString::fromUtf8(kAmsiStart);
        QTest::newRow("no session") << 0 << int(0x80070005u) << QString::fromUtf8(kAmsiSession);
    }
    void startingFailures() {
        QFETCH(int, initialize);
        QFETCH(int, session);
        QFETCH(QString, message);
        TempDir dir;
        writeFile(dir / "a", std::string("a"));
        TestScanner scanner;
        scanner.initializeResult = initialize;
        scanner.sessionResult = session;
        try {
            kivscan::scanFolder(dir.path(), {});
            QFAIL("the scan ran without AMSI");
        } catch (const kiv::KivError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        // A failure to start must come before any file is handed over.
        QVERIFY(scanner.lengths.empty());
        // In the second row the context was opened before the session failed, so it has to be
        // closed while the exception passes through.
        QCOMPARE(scanner.openContexts, 0);
    }

    void cancelClosesTheHandles() {
        TempDir dir;
        writeFile(dir / "a", std::string("a"));
        writeFile(dir / "b", std::string("b"));
        TestScanner scanner;
        // The callback throws at its first report, which comes after a file was scanned; hence
        // exactly one recorded length below. Canceled must reach the caller unchanged, with
        // session and context closed on the way.
        QVERIFY_THROWS_EXCEPTION(
            kiv::Canceled,
            kivscan::scanFolder(dir.path(), [](std::uint64_t, std::uint64_t) { throw kiv::Canceled(); }));
        QCOMPARE(scanner.lengths.size(), std::size_t(1));
        QCOMPARE(scanner.openSessions, 0);
        QCOMPARE(scanner.openContexts, 0);
    }

    void missingFolderIsAFileSystemError() {
        TempDir dir;
        TestScanner scanner;
        // A missing folder must not look like an empty one, which would give a report without
        // findings.
        QVERIFY_THROWS_EXCEPTION(std::filesystem::filesystem_error, kivscan::scanFolder(dir / "missing", {}));
        QCOMPARE(scanner.openContexts, 0);
    }

    // The system's own AMSI: natively there is none, so the scan cannot start; on Windows (and
    // under Wine) it either cannot start either or scans and finds nothing in a harmless file.
    void systemAmsi() {
        TempDir dir;
        writeFile(dir / "harmless.txt", std::string("harmless text"));
        try {
            const kivscan::Report report = kivscan::scanFolder(dir.path(), {});
#ifndef _WIN32
            QFAIL("a scan without AMSI succeeded");
#endif
            qInfo("the system's AMSI scanned %u file(s) with %d finding(s)", report.scannedFiles,
                  int(report.findings.size()));
            QCOMPARE(report.scannedFiles, 1u);
            for (const kivscan::Finding& finding : report.findings) {
                qInfo("  %s - %s", qPrintable(finding.path), qPrintable(finding.message));
                // An unflagged finding, such as a failed call, is tolerated because it depends on
                // the machine; calling the harmless file a threat is not.
                QVERIFY(!finding.flagged);
            }
        } catch (const kiv::KivError& error) {
            qInfo("the system's AMSI: %s", error.what());
            const std::string message = error.what();
#ifndef _WIN32
            QCOMPARE(QString::fromStdString(message), QString::fromUtf8(kAmsiStart));
#else
            // Windows may refuse at either step, depending on its setup, so both texts are
            // accepted.
            QVERIFY(message == kAmsiStart || message == kAmsiSession);
#endif
        }
    }
};

// Needs no window system, as the scan uses no widgets.
QTEST_GUILESS_MAIN(ScanFolderTest)
#include "scan_folder_test.moc"
