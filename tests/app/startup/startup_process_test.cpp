// The command-line modes as the Explorer verbs start them: the program run as a process, its exit
// status and what it wrote checked.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "associations/associations.h"
#include "associations/registry_tree.h"
#include "platform/native_path.h"
#include "startup/process_driver.h"
#include "startup/startup_support.h"
#include "support/files.h"
#include "window/archive_fixtures.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#endif

using kivrel::platform::nativePath;
using kivrel::test::ProgramRun;
using startup_test::holdsTree;

namespace {

// Folds a run into one number. The program's own codes are 0 and 1 in these tests, so the negative
// ones tell other outcomes apart: -1 for no start, -2 for a crash, and -3 from exitCode for a run
// that does not end. crashed is asked only after exitCode, since the exit status means something
// only once the process has ended.
int run(const QStringList& arguments) {
    ProgramRun program(arguments);
    if (!program.started())
        return -1;
    const int code = program.exitCode();
    return program.crashed() ? -2 : code;
}

// Absolute and with native separators, the form in which the registered command line is expected
// to name the program.
QString programPath() {
    return QDir::toNativeSeparators(QFileInfo(QStringLiteral(KIVREL_PROGRAM)).absoluteFilePath());
}

}  // namespace

// Checks each mode from outside, by exit code, files, registry and error output. Tests that need
// only the code use run; those that answer windows or read the error stream hold a ProgramRun,
// whose destructor kills a program still running when a check fails and the test returns early.
// The temporary folder is shared, so each test uses its own names in it.
class StartupProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

  private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void theIconFile() {
        const QString path = dir.filePath("kivrel.ico");
        QCOMPARE(run({"--export-icon", path, "ignored"}), 0);
        QImage icon;
        QVERIFY(icon.load(path, "ICO"));
        QCOMPARE(run({"--export-icon", dir.filePath("no/such/folder.ico")}), 1);
        // The topmost missing folder is checked, so a partly created path would be noticed too.
        QVERIFY(!QFileInfo::exists(dir.filePath("no")));
    }

    // A run that has ended while the test's event loop ran (as when it waits for a window to go)
    // still gives its exit code.
    void aRunThatEndedDuringTheEventLoopGivesItsExitCode() {
        ProgramRun program({"--export-icon", dir.filePath("early.ico")});
        QVERIFY(program.started());
        // The event loop lets QProcess notice the end by itself, so exitCode below finds the
        // process not running and must skip its own wait.
        QVERIFY(QTest::qWaitFor([&] { return !program.running(); }, 120000));
        QCOMPARE(program.exitCode(), 0);
    }

#ifndef _WIN32
    // A disk that fills up while the icon is written: the run fails and leaves nothing.
    void aWriteThatFailsIsNoSuccess() {
        const QString path = dir.filePath("full/kivrel.ico");
        QVERIFY(QDir().mkpath(dir.filePath("full")));
        // A plain QProcess is used because ProgramRun starts the program in its constructor, which
        // leaves no moment to set a modifier.
        QProcess process;
        process.setProgram(QStringLiteral(KIVREL_PROGRAM));
        process.setArguments({"--export-icon", path});
        // Runs in the child between fork and exec, so the limit does not touch the test process.
        // Going over a file size limit normally ends a process by SIGXFSZ; with the signal
        // ignored, a setting that survives exec, the write past 2048 bytes fails with an error the
        // program can handle.
        process.setChildProcessModifier([] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{2048, 2048};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start();
        QVERIFY(process.waitForFinished(-1));
        // A normal exit shows that the program handled the failed write and was not ended by the
        // signal.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // The folder must be wholly empty: neither a cut-off icon nor a temporary file may remain.
        QVERIFY(QDir(dir.filePath("full")).isEmpty());
    }
#endif

    void extracting_data() {
        startup_test::addExtractionRows();
    }

    // The same rows as in the in-process test, here with the flag turned into the command-line
    // option.
    void extracting() {
        QFETCH(int, kind);
        QFETCH(bool, toFolder);
        const QString folder = dir.filePath(QStringLiteral("extract-%1-%2").arg(kind).arg(toFolder));
        QVERIFY(QDir().mkpath(folder));
        SKIP_WITHOUT_ENGINE(fixtures::Kind(kind));
        const QString archive = fixtures::writeArchive(nativePath(folder), fixtures::Kind(kind));
        QCOMPARE(run({toFolder ? "--extract-to-folder" : "--extract-here", archive}), 0);
        QVERIFY(
            holdsTree(toFolder ? folder + QLatin1Char('/') + QFileInfo(archive).completeBaseName() : folder));
    }

    void quickPackingUnderAFreeName_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("ext");
        QTest::newRow("kiv") << "--quick-kiv"
                             << ".kiv";
        QTest::newRow("zip") << "--quick-zip"
                             << ".zip";
    }

    void quickPackingUnderAFreeName() {
        QFETCH(QString, option);
        QFETCH(QString, ext);
        if (ext == ".zip" && !fixtures::engineLoads())
            QSKIP("no archive engine here");
        const QString folder = dir.filePath("quick" + ext);
        kiv::test::writeFile(nativePath(folder + "/photos.2024/a.jpg"), kiv::test::randomBytes(3000));
        QCOMPARE(run({option, folder + "/photos.2024"}), 0);
        // QFileInfo gives size 0 for a missing file, so this checks that the archive exists as
        // well as that it has content.
        QVERIFY(QFileInfo(folder + "/photos" + ext).size() > 0);
        // With the archive removed, only the .001 file written next can be what takes the name, so
        // the run must choose "photos (2)".
        QFile::remove(folder + "/photos" + ext);
        kiv::test::writeFile(nativePath(folder + "/photos" + ext + ".001"), std::string("x"));
        QCOMPARE(run({option, folder + "/photos.2024"}), 0);
        QVERIFY(!QFileInfo::exists(folder + "/photos" + ext));
        QVERIFY(QFileInfo(folder + "/photos (2)" + ext).size() > 0);
    }

    void associationsAreAWindowsFeature() {
        if (kivrel::associationsAvailable())
            QSKIP("associations take effect here");
        using namespace kivrel::test;
        for (const QStringList& arguments :
             {QStringList{"--register-assoc", "all"}, QStringList{"--unregister-assoc"}}) {
            ProgramRun program(arguments);
            // exitCode comes first because it is what collects the error stream; errorOutput is
            // empty until then.
            QCOMPARE(program.exitCode(), 1);
            // Its last line: Qt may warn about the environment before it.
            QVERIFY2(QString::fromUtf8(program.errorOutput())
                         .endsWith(QStringLiteral("파일 연결은 Windows 전용 기능입니다.\n")),
                     program.errorOutput().constData());
        }
        QVERIFY(!classesKeyExists("Kivrel.zip"));
    }

    void associations() {
        if (!kivrel::associationsAvailable())
            QSKIP("associations are a Windows feature");
        using namespace kivrel::test;
        // Clears what an earlier run may have left in the registry, so the checks for absent keys
        // below start from a known state.
        QCOMPARE(run({"--unregister-assoc"}), 0);
        // The empty part and "exe" are passed over without failing the run: it returns 0, and no
        // key for exe is made.
        QCOMPARE(run({"--register-assoc", "zip,,7z,exe"}), 0);
        QCOMPARE(classesValue("Kivrel.zip\\shell\\Kivrel.ExtractHere\\command"),
                 QLatin1Char('"') + programPath() + QStringLiteral("\" --extract-here \"%1\""));
        QCOMPARE(classesValue(".7z"), QStringLiteral("Kivrel.7z"));
        QVERIFY(!classesKeyExists("Kivrel.exe"));
        // Extensions that were not listed stay unregistered, the program's own one included.
        QVERIFY(!classesKeyExists("Kivrel.kiv"));
        // Unregistering takes no list: the extra word is ignored and both types registered above
        // go.
        QCOMPARE(run({"--unregister-assoc", "whatever"}), 0);
        QVERIFY(!classesKeyExists("Kivrel.zip"));
        QCOMPARE(classesValue(".7z"), QStringLiteral("<none>"));
        QCOMPARE(run({"--register-assoc", "all"}), 0);
        for (const QString& ext : kivrel::associableExtensions())
            QCOMPARE(classesValue(QLatin1Char('.') + ext), QStringLiteral("Kivrel.") + ext);
        QCOMPARE(run({"--unregister-assoc"}), 0);
        // The verb under "*" applies to files of every type, so it has to be removed along with
        // the extensions.
        QVERIFY(!classesKeyExists("*\\shell\\Kivrel.Compress"));
    }

#ifdef _WIN32
    // Typed into the running program's dialogs, as a user would.
    void thePasswordPromptAnsweredAndCancelled() {
        const QString folder = dir.filePath("password");
        // The locked archive comes first, so what becomes of the open one shows whether the run
        // went on after the prompt.
        const auto [locked, open] = startup_test::writeLockedThenOpen(folder, fixtures::Kind::Kiv, "secret");
        {
            ProgramRun program({"--extract-to-folder", locked, open});
            QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("암호 필요"), "wrong"));
            // The first answerWindow returns only when its dialog is gone, so this call finds the
            // new prompt and not the old one with the same title.
            QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("암호 필요"), "secret"));
            QCOMPARE(program.exitCode(), 0);
        }
        QVERIFY(holdsTree(folder + "/one/plain"));
        QVERIFY(holdsTree(folder + "/two/plain"));

        // The trees of the first run are removed so that the second one starts with only the
        // archives in place.
        QVERIFY(QDir(folder + "/one/plain").removeRecursively() &&
                QDir(folder + "/two/plain").removeRecursively());
        ProgramRun program({"--extract-here", locked, open});
        QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("암호 필요"), {}, true));
        QCOMPARE(program.exitCode(), 1);
        // This run extracts beside the archive, so a run that went on after Escape would have left
        // docs in the second folder.
        QVERIFY(!QFileInfo::exists(folder + "/two/docs"));
    }

    // The association dialog opens over the main window, and the archive named with it is not
    // opened: a locked one would ask for its password first.
    void theAssociationDialogInsteadOfTheArchive() {
        const QString folder = dir.filePath("assoc-dialog");
        QVERIFY(QDir().mkpath(folder));
        const QString locked = fixtures::writeArchive(nativePath(folder), fixtures::Kind::Kiv, "secret");
        ProgramRun program({locked, "--assoc-dialog"});
        QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("압축 파일 연결"), {}, true));
        // closeWindow looks for its window once, without waiting. It comes after the dialog has
        // been answered, since by then the main window beneath it is showing.
        QVERIFY(kivrel::test::closeWindow(program, QStringLiteral("키브렌")));
        QCOMPARE(program.exitCode(), 0);
    }

    void theNewArchiveDialogAcceptedAndCancelled() {
        const QString folder = dir.filePath("compress");
        kiv::test::writeFile(nativePath(folder + "/album/a.txt"), std::string("a"));
        {
            ProgramRun program({"--compress", folder + "/album"});
            QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("새 압축"), {}, true));
            QCOMPARE(program.exitCode(), 0);
        }
        // Escape returned 0 but must leave no file beside the album folder.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        ProgramRun program({"--compress", folder + "/album"});
        // No text is typed, so Enter alone accepts the dialog with its preset values; exactly one
        // file must result.
        QVERIFY(kivrel::test::answerWindow(program, QStringLiteral("새 압축"), {}));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }
#endif
};

QTEST_MAIN(StartupProcessTest)
#include "startup_process_test.moc"
