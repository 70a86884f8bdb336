// The command-line modes in-process: how the argument list is read, extraction of every kind with
// the password loop, quick packing under a free name, the new-archive dialog, the icon file, and
// the warnings of failed jobs.
#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "any/reader.h"
#include "appearance/settings.h"
#include "artwork/icon_container.h"
#include "associations/associations.h"
#include "dialogs/compress_dialog.h"
#include "platform/native_path.h"
#include "qt_support/modal_answerer.h"
#include "startup/command_line.h"
#include "startup/modes.h"
#include "startup/startup_support.h"
#include "support/files.h"
#include "window/archive_fixtures.h"

using kivrel::StartupMode;
using kivrel::platform::nativePath;
using startup_test::holdsTree;

namespace {

// Lists an archive's entries through the reader; sorting makes comparisons independent of the
// order in which they were stored.
QStringList entryNames(const QString& archive) {
    kiv::any::Reader reader(nativePath(archive), "", 0);
    QStringList names;
    for (const auto& entry : reader.entries())
        names << QString::fromStdString(entry.name);
    names.sort();
    return names;
}

}  // namespace

// Calls the mode functions directly, so their dialogs run modally inside the call. A test
// therefore queues its answers with expect before it calls runExtract, runQuickArchive or
// runCompressMode; afterwards would be too late. Each test function, and each data row, gets a new
// answerer from init, and cleanup checks it. The temporary folder is shared by all the tests, so
// each one works on names of its own inside it.
class StartupModesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModalAnswerer> answerer;
    QTemporaryDir dir;

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        kivrel::appSettings().setValue(kivrel::settings_key::checkUpdates, false);
    }
    void init() { answerer = std::make_unique<ModalAnswerer>(); }
    void cleanup() {
        VERIFY_ALL_ANSWERED(*answerer);
        answerer.reset();
    }

    void readingTheArgumentList_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<bool>("dialog");
        // Puts a program name in front, as a real argument list has one, so the rows show only
        // what the user typed. The mode travels as an int and is compared as one.
        const auto row = [](const char* name, QStringList arguments, StartupMode mode, QStringList operands,
                            bool dialog = false) {
            arguments.prepend("Kivrel");
            QTest::newRow(name) << arguments << int(mode) << operands << dialog;
        };
        row("nothing", {}, StartupMode::Window, {});
        row("an archive", {"a.kiv"}, StartupMode::Window, {"a.kiv"});
        // The icon mode takes one operand; "more" is dropped.
        row("icon", {"--export-icon", "i.ico", "more"}, StartupMode::ExportIcon, {"i.ico"});
        row("extract here", {"--extract-here", "a.zip", "b.7z"}, StartupMode::ExtractHere, {"a.zip", "b.7z"});
        row("extract to folder", {"--extract-to-folder", "a.zip"}, StartupMode::ExtractToFolder, {"a.zip"});
        row("quick kiv", {"--quick-kiv", "x", "y"}, StartupMode::QuickKiv, {"x", "y"});
        row("quick zip", {"--quick-zip", "x"}, StartupMode::QuickZip, {"x"});
        row("compress", {"--compress", "x", "y"}, StartupMode::Compress, {"x", "y"});
        // The word "all" stands for the whole extension list, and the "zip" after it is ignored.
        row("register all", {"--register-assoc", "all", "zip"}, StartupMode::RegisterAssociations,
            kivrel::associableExtensions());
        // The list is split at commas and empty parts are dropped: "zip,,7z," has four parts, of
        // which "zip" and "7z" remain.
        row("register a list", {"--register-assoc", "zip,,7z,"}, StartupMode::RegisterAssociations,
            {"zip", "7z"});
        // Parts are neither trimmed nor lowercased, so the space before "7z" stays in the operand.
        row("register as given", {"--register-assoc", "ZIP, 7z"}, StartupMode::RegisterAssociations,
            {"ZIP", " 7z"});
        // Only the lowercase word means every extension; "ALL" is taken as an extension name.
        row("register ALL", {"--register-assoc", "ALL"}, StartupMode::RegisterAssociations, {"ALL"});
        row("unregister", {"--unregister-assoc"}, StartupMode::UnregisterAssociations, {});
        row("unregister with more", {"--unregister-assoc", "zip"}, StartupMode::UnregisterAssociations, {});
        // Without its operand an option is a path to open.
        row("extract here alone", {"--extract-here"}, StartupMode::Window, {"--extract-here"});
        row("icon alone", {"--export-icon"}, StartupMode::Window, {"--export-icon"});
        row("register alone", {"--register-assoc"}, StartupMode::Window, {"--register-assoc"});
        // Options are matched with their case, so this one counts as a path.
        row("other case", {"--Extract-Here", "a.zip"}, StartupMode::Window, {"--Extract-Here"});
        // A mode option counts only as the first argument. Here the window mode keeps the first
        // path and drops the two arguments after it.
        row("not first", {"a.zip", "--extract-here", "b.zip"}, StartupMode::Window, {"a.zip"});
        // The dialog flag empties the operands, so the archive named before it is not passed on
        // for opening.
        row("dialog", {"a.kiv", "--assoc-dialog"}, StartupMode::Window, {}, true);
        row("dialog alone", {"--assoc-dialog"}, StartupMode::Window, {}, true);
        // After a mode option the flag is an ordinary operand, and the dialog stays off.
        row("dialog after a mode", {"--quick-kiv", "--assoc-dialog"}, StartupMode::QuickKiv,
            {"--assoc-dialog"});
    }

    void readingTheArgumentList() {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QStringList, operands);
        QFETCH(bool, dialog);
        const kivrel::StartupCommand command = kivrel::parseStartupCommand(arguments);
        QCOMPARE(int(command.mode), mode);
        QCOMPARE(command.operands, operands);
        QCOMPARE(command.associationDialog, dialog);
    }

    void extractingEveryKind_data() { startup_test::addExtractionRows(); }

    void extractingEveryKind() {
        QFETCH(int, kind);
        QFETCH(bool, toFolder);
        SKIP_WITHOUT_ENGINE(fixtures::Kind(kind));
        // The kind and the flag (0 or 1) in the name give each row its own folder, so a tree left
        // by one row cannot satisfy another.
        const QString folder = dir.filePath(QStringLiteral("extract-%1-%2").arg(kind).arg(toFolder));
        QVERIFY(QDir().mkpath(folder));
        const QString archive = fixtures::writeArchive(nativePath(folder), fixtures::Kind(kind));
        QCOMPARE(kivrel::runExtract({archive}, toFolder), 0);
        const QFileInfo info(archive);
        // completeBaseName drops only the last suffix: for plain.kiv the tree is expected in a
        // folder named plain beside the archive, or directly beside it when toFolder is false.
        QVERIFY(holdsTree(toFolder ? folder + QLatin1Char('/') + info.completeBaseName() : folder));
    }

    // Two answers are queued and used in order: the first gives a wrong password, which must bring
    // up a second prompt, and the next gives the right one. The open archive after the locked one
    // must be extracted too, so the loop has to carry on once the password fits.
    void aWrongPasswordIsAskedAgain() {
        const QString folder = dir.filePath("password-again");
        const auto [locked, open] = startup_test::writeLockedThenOpen(folder, fixtures::Kind::Kiv, "secret");
        QString firstLabel;
        answerer->expect([&](QWidget* widget) {
            auto* input = qobject_cast<QInputDialog*>(widget);
            QVERIFY(input != nullptr);
            // Kept in a local because the dialog belongs to the call; the text is compared after
            // runExtract has returned.
            firstLabel = input->labelText();
            QCOMPARE(input->windowTitle(), QStringLiteral("암호 필요"));
            QCOMPARE(input->textEchoMode(), QLineEdit::Password);
            QCOMPARE(input->textValue(), QString());
            QCOMPARE(input->parentWidget(), nullptr);
            input->setTextValue("wrong");
            input->accept();
        });
        answerer->expect(answerPassword("secret"));
        QCOMPARE(kivrel::runExtract({locked, open}, true), 0);
        QCOMPARE(firstLabel, QStringLiteral("plain.kiv\n암호를 입력하세요:"));
        QVERIFY(holdsTree(folder + "/one/plain"));
        QVERIFY(holdsTree(folder + "/two/plain"));
    }

    // Cancelling ends the whole run with 1 instead of skipping one archive: the second archive
    // needs no password, yet its folder must not appear.
    void cancellingThePromptStopsTheRun() {
        const QString folder = dir.filePath("password-cancel");
        SKIP_WITHOUT_ENGINE(fixtures::Kind::Zip);
        const auto [locked, open] = startup_test::writeLockedThenOpen(folder, fixtures::Kind::Zip, "secret");
        answerer->expect(cancelInput());
        QCOMPARE(kivrel::runExtract({locked, open}, true), 1);
        QVERIFY(!QFileInfo::exists(folder + "/two/plain"));
    }

    void aFailedExtractionIsShown() {
        const QString folder = dir.filePath("broken");
        QVERIFY(QDir().mkpath(folder));
        kiv::test::writeFile(nativePath(folder + "/broken.kiv"), std::string("not an archive"));
        QString text;
        QString title;
        answerer->expect([&](QWidget* widget) {
            title = widget->windowTitle();
            text = boxText(widget);
            closeBox(widget);
        });
        // Two paths are given but one box is expected. The second file is never written, so a run
        // that went on past the first failure would meet another one.
        QCOMPARE(kivrel::runExtract({folder + "/broken.kiv", folder + "/other.kiv"}, false), 1);
        QCOMPARE(title, QStringLiteral("키브렌"));
        // The heading with its line break is 7 characters long, so a size above 7 means that a
        // reason follows it.
        QVERIFY2(text.startsWith(QStringLiteral("해제 실패:\n")) && text.size() > 7, qPrintable(text));
    }

    void aFileNamedForPasswordsFailsWithoutAPrompt() {
        // The words of an error (here the file's own name) never make a password prompt.
        const QString folder = dir.filePath("named");
        QVERIFY(QDir().mkpath(folder));
        const QString archive = folder + "/my-passwords password required.kiv";
        kiv::test::writeFile(nativePath(archive), std::string("not an archive at all"));
        bool prompted = false;
        QString text;
        answerer->expect(expectBoxNotPrompt(&text, &prompted));
        QCOMPARE(kivrel::runExtract({archive}, false), 1);
        QVERIFY(!prompted);
        QVERIFY2(text.startsWith(QStringLiteral("해제 실패:\n")) && text.size() > 7, qPrintable(text));
    }

    // The archive name is the item's name without its last suffix, even for a folder: photos.2024
    // gives photos.kiv. If that is taken, a number starting at 2 is added until a name is free.
    // Nothing is created by asking, so the test itself puts the obstacles in place between the
    // calls.
    void theFreeNameRule() {
        const QString folder = dir.filePath("names");
        QVERIFY(QDir().mkpath(folder + "/photos.2024"));
        const QString item = folder + "/photos.2024";
        QCOMPARE(kivrel::freeArchivePath(item, ".kiv"), folder + "/photos.kiv");
        // A first volume blocks the name although photos.kiv itself does not exist, so the next
        // answer is "photos (2).kiv".
        kiv::test::writeFile(nativePath(folder + "/photos.kiv.001"), std::string("x"));
        QCOMPARE(kivrel::freeArchivePath(item, ".kiv"), folder + "/photos (2).kiv");
        QVERIFY(QDir().mkpath(folder + "/photos (2).kiv"));  // a folder of that name counts too
        QCOMPARE(kivrel::freeArchivePath(item, ".kiv"), folder + "/photos (3).kiv");
        // Names are tested with their extension: the taken .kiv names do not push the .zip one to
        // a number.
        QCOMPARE(kivrel::freeArchivePath(item, ".zip"), folder + "/photos.zip");
        // The item itself need not exist; report.docx was never written.
        QCOMPARE(kivrel::freeArchivePath(folder + "/report.docx", ".zip"), folder + "/report.zip");
    }

    void quickPacking_data() {
        QTest::addColumn<QString>("ext");
        QTest::newRow("kiv") << ".kiv";
        QTest::newRow("zip") << ".zip";
    }

    void quickPacking() {
        QFETCH(QString, ext);
        if (ext == ".zip" && !fixtures::engineLoads())
            QSKIP("no archive engine here");
        const QString folder = dir.filePath("quick" + ext);
        // Nothing else in this test creates these folders, so it relies on writeFile to make them.
        kiv::test::writeFile(nativePath(folder + "/photos.2024/a.jpg"), kiv::test::randomBytes(3000));
        kiv::test::writeFile(nativePath(folder + "/notes.txt"), std::string("notes"));
        // The order matters: the archive is named after the first item, so photos.2024 gives
        // "photos" plus the extension.
        const QStringList items{folder + "/photos.2024", folder + "/notes.txt"};
        QCOMPARE(kivrel::runQuickArchive(items, ext), 0);
        QCOMPARE(entryNames(folder + "/photos" + ext),
                 (QStringList{"notes.txt", "photos.2024", "photos.2024/a.jpg"}));
        // The same call again must not overwrite the first archive; it succeeds under the next
        // free name.
        QCOMPARE(kivrel::runQuickArchive(items, ext), 0);
        QVERIFY(QFileInfo::exists(folder + "/photos (2)" + ext));
        // An empty item list is a failure, and no box is queued for it.
        QCOMPARE(kivrel::runQuickArchive({}, ext), 1);
    }

    void aFailedCreationIsShown() {
        const QString folder = dir.filePath("quick-missing");
        QVERIFY(QDir().mkpath(folder));
        QString text;
        answerer->expect(expectBox(&text));
        QCOMPARE(kivrel::runQuickArchive({folder + "/gone.txt"}, ".kiv"), 1);
        // This heading is 7 characters long as well, so the check again asks for a reason after
        // it.
        QVERIFY2(text.startsWith(QStringLiteral("압축 실패:\n")) && text.size() > 7, qPrintable(text));
    }

    // Runs the dialog twice on the same folder. Rejecting it is not an error: the mode returns 0
    // and writes no file. The second run accepts the dialog as it opens, which shows that its
    // preset values are enough to make an archive.
    void theNewArchiveDialog() {
        const QString folder = dir.filePath("compress");
        kiv::test::writeFile(nativePath(folder + "/album/a.txt"), std::string("a"));
        answerer->expect([](QWidget* widget) {
            QVERIFY(qobject_cast<CompressDialog*>(widget) != nullptr);
            QCOMPARE(widget->parentWidget(), nullptr);
            qobject_cast<QDialog*>(widget)->reject();
        });
        QCOMPARE(kivrel::runCompressMode({folder + "/album"}), 0);
        // Only files are listed, so the album folder does not count and an archive would.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        QString output;
        answerer->expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CompressDialog*>(widget);
            QVERIFY(dialog != nullptr);
            // Read before accept, while the dialog is still there; the path is needed after the
            // call to open the result.
            output = dialog->outputPath();
            dialog->accept();
        });
        QCOMPARE(kivrel::runCompressMode({folder + "/album"}), 0);
        QVERIFY(!output.isEmpty());
        QCOMPARE(entryNames(output), (QStringList{"album", "album/a.txt"}));
    }

    void theIconFile() {
        const QString path = dir.filePath("icon/kivrel.ico");
        // The export does not create missing folders: it returns 1 and leaves nothing behind, and
        // succeeds once the folder exists.
        QCOMPARE(kivrel::exportAppIcon(path), 1);  // no such folder
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir().mkpath(dir.filePath("icon")));
        QCOMPARE(kivrel::exportAppIcon(path), 0);
        // The lambda closes the file when it ends, and a file that cannot be opened gives an empty
        // array, which fails the next comparison.
        const QByteArray bytes = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // An ICO file starts with three little-endian 16-bit numbers: 0, then 1 for icons, then
        // the image count, here 5.
        QCOMPARE(bytes.left(6), QByteArray::fromHex("000001000500"));
        // The 6-byte header and five directory entries of 16 bytes make 86 bytes; anything beyond
        // that is image data.
        QVERIFY(bytes.size() > 6 + 5 * 16);
        QVERIFY(!QImage::fromData(bytes, "ICO").isNull());
    }
};

// The tests open widgets, so they need the QApplication this macro creates. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(StartupModesTest)
#include "startup_modes_test.moc"
