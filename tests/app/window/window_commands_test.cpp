// The window's commands on real kiv, zip and 7z archives, each archive read back with the core
// reader afterwards: extract all and the selection, add, delete, new folder, rename, open one
// entry; the name rules; failures, wrong passwords and a cancel in the middle of a long add.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "jobs/task_dialog.h"
#include "platform/native_path.h"
#include "platform/private_temp_root.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "support/files.h"
#include "support/tree.h"
#include "window/archive_fixtures.h"
#include "window/entry_names.h"
#include "window/operations_support.h"

using fixtures::Kind;
using kivrel::platform::nativePath;
using Contents = std::map<std::string, std::string>;

// Test table cells travel as QVariant, so Kind is declared as a meta type for addColumn<Kind> in
// addKinds() and for the QFETCH(Kind, kind) of the tests.
Q_DECLARE_METATYPE(Kind)

namespace {

#ifdef _WIN32
// The name that rename() types in. It keeps its leading blank and drops the trailing one, because
// nameRules() has the name with both blanks refused here and the one with the leading blank
// accepted.
const QString kBlanked = QStringLiteral(" b.txt");
#else
const QString kBlanked = QStringLiteral(" b.txt ");
#endif

// Expected content of docs/a.txt in the fixture archives. The length is passed so that the bytes
// are copied by count and not up to the first zero byte. What textBytes returns lives until the
// end of this expression, long enough for the copy.
const std::string kA = std::string(reinterpret_cast<const char*>(kiv::test::textBytes(1536).data()), 1536);

// Records the URLs the window hands to the desktop instead of starting programs.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    // The handler is registered for the whole process and calls the slot by its name, so the
    // string must match a slot called open that takes a QUrl.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Ends the registration together with the catcher, so a test that makes one leaves no handler
    // behind.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // In the order of the calls. Tests compare the whole list or its size, so a second, unwanted
    // opening shows as well.
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// An archive of the kind, written for the test (with the password, when given) and opened in a
// window, with an answerer for the dialogs that follow.
struct Opened {
    // Members are built in the order of their declaration below: dir first, since writeArchive
    // puts the archive into it, then the window and its probe, then the archive. Opening waits for
    // the body, when the path is known. Destruction runs backwards, so the window is gone before
    // dir removes the files.
    explicit Opened(Kind kind, const std::string& password = "")
        : archive(fixtures::writeArchive(nativePath(dir.path()), kind, password)) {
        window.openArchive(archive);
    }

    // The tests unpack this struct with auto& [dir, window, probe, archive, answerer], which binds
    // by position. Moving, adding or removing a member changes or breaks those bindings.
    QTemporaryDir dir;
    MainWindow window;
    MainWindowProbe probe{window};
    QString archive;
    ModalAnswerer answerer;
};

// Gives a test one row for each kind it runs on. The body then runs three times, each time with a
// temporary directory and an archive of its own.
void addKinds() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("kiv") << Kind::Kiv;
    QTest::newRow("zip") << Kind::Zip;
    QTest::newRow("7z") << Kind::SevenZip;
}

}  // namespace

// Apart from the tests of the name functions, each test runs commands of a real MainWindow. It
// queues the answers to the dialogs, calls the command, which blocks until its dialogs and its job
// are done, and then checks the dialog texts, the window's state through the probe, or the files
// on disk. Answers have to be queued before the call, because control returns to the test after
// the last dialog has closed.
class WindowCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // The handlers work on Qt's own dialog widgets: choosePath types into the name field of the
    // file dialog, which a native picker does not offer as a widget. This has to be set before the
    // first dialog is made.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // Each row gives a name and the refusal expected from the new folder rule and from the rename
    // rule. An empty text means that the name is accepted.
    void nameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderRefusal");
        QTest::addColumn<QString>("renameRefusal");
        const QString separators = "폴더 이름에 / \\ : 는 쓸 수 없습니다.";
        const QString pathSeparators = "이름에 경로 구분자를 쓸 수 없습니다.";
        const QString colon = "이름에 : 는 쓸 수 없습니다.";
        const QString dots = "이름으로 . 이나 .. 은 쓸 수 없습니다.";
        QTest::newRow("plain") << "New"
                               << ""
                               << "";
        // The core's rule for this system: Windows refuses what its file systems cannot hold.
        const QString system = "이 이름은 이 시스템에서 파일 이름으로 쓸 수 없습니다.";
#ifdef _WIN32
        // Rows with this value expect a refusal on Windows and acceptance elsewhere.
        const QString windowsOnly = system;
#else
        const QString windowsOnly;
#endif
        // The blank at the end is what Windows refuses; the next row, with the leading blank
        // alone, passes on both systems.
        QTest::newRow("blanks inside") << " b.txt " << windowsOnly << windowsOnly;
        QTest::newRow("leading blank") << " b.txt"
                                       << ""
                                       << "";
        QTest::newRow("question mark") << "a?b.txt" << windowsOnly << windowsOnly;
        QTest::newRow("device") << "con.txt" << windowsOnly << windowsOnly;
        QTest::newRow("trailing dot") << "b." << windowsOnly << windowsOnly;
        // The length is given because the conversion would otherwise stop at the zero byte and
        // test the plain name a. The three bytes are a, NUL and b, and both systems refuse them.
        QTest::newRow("NUL inside") << QString::fromUtf8("a\0b", 3) << system << system;
        // Both rules refuse the slash, the backslash and the colon. The folder rule has one
        // message for all three, while the rename rule has a separate one for the colon.
        QTest::newRow("slash") << "a/b" << separators << pathSeparators;
        QTest::newRow("backslash") << "a\\b" << separators << pathSeparators;
        QTest::newRow("colon") << "x:y" << separators << colon;
        QTest::newRow("dot") << "." << dots << dots;
        QTest::newRow("dot dot") << ".." << dots << dots;
        // The blanks around the dots do not count, so this gets the dots message and not the
        // system's, on Windows too.
        QTest::newRow("dot dot with blanks") << " .. " << dots << dots;
        // Three dots have no special meaning in a path, so the dots rule lets them through and the
        // system's rule decides.
        QTest::newRow("three dots") << "..." << windowsOnly << windowsOnly;
        QTest::newRow("dotted name") << ".profile"
                                     << ""
                                     << "";
    }
    // Both functions return the text to show the user, empty when the name can be used, so
    // comparing the text checks the decision and the wording at once.
    void nameRules() {
        QFETCH(QString, name);
        QFETCH(QString, folderRefusal);
        QFETCH(QString, renameRefusal);
        QCOMPARE(kivrel::folderNameRefusal(name), folderRefusal);
        QCOMPARE(kivrel::renameRefusal(name), renameRefusal);
    }

    // The root is the empty path. A top-level entry therefore has an empty parent, and a child of
    // the root gets no leading slash: New, not /New.
    void entryPaths() {
        QCOMPARE(kivrel::parentPath("docs/img/a.txt"), QStringLiteral("docs/img"));
        QCOMPARE(kivrel::parentPath("a.txt"), QString());
        QCOMPARE(kivrel::baseName("docs/img/a.txt"), QStringLiteral("a.txt"));
        QCOMPARE(kivrel::baseName("a.txt"), QStringLiteral("a.txt"));
        QCOMPARE(kivrel::childPath("", "New"), QStringLiteral("New"));
        QCOMPARE(kivrel::childPath("docs/img", "New"), QStringLiteral("docs/img/New"));
    }

    void extractAll_data() {
        addKinds();
    }
    void extractAll() {
        QFETCH(Kind, kind);
        // Comes before Opened, which would already write an archive of this kind.
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind);
        auto& [dir, window, probe, archive, answerer] = opened;
        QTemporaryDir dest;
        UrlCatcher urls;
        QString text;
        // Answers are used in the order queued: the folder picker comes first, the closing message
        // box second.
        answerer.expect(ops::choosePath(dest.path()));
        answerer.expect(ops::pressButton("폴더 열기", &text));
        window.extractCurrent();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, QStringLiteral("압축을 모두 풀었습니다."));
        // Exactly one URL, that of the destination: the button opens the folder once, and no
        // extracted file is opened.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(dest.path())});
        QCOMPARE(kiv::test::readFile(nativePath(dest.path() + "/docs/a.txt")).size(), std::size_t(1536));
        QVERIFY(QFileInfo(dest.path() + "/top.bin").isFile());

        // OK instead of the folder button opens nothing; a cancelled picker runs nothing.
        answerer.expect(ops::choosePath(dest.path()));
        answerer.expect(ops::pressButton("OK"));
        window.extractCurrent();
        // No box is queued after the picker, because none is to follow a cancel.
        answerer.expect([](QWidget* picker) { static_cast<QDialog*>(picker)->reject(); });
        window.extractCurrent();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(urls.opened.size(), 1);
    }

    // A real RAR 5 archive, solid, made by RAR: opened, listed and extracted as bsdtar extracts it.
    void extractsARarArchive() {
        // KIV_RAR_SAMPLES is a macro holding a string literal, so it joins the rest of the path at
        // compile time.
        const QString sample = QStringLiteral(KIV_RAR_SAMPLES "/archives/test_read_format_rar5_solid.rar");
        MainWindow window;
        MainWindowProbe probe{window};
        ModalAnswerer answerer;
        window.openArchive(sample);
        QCOMPARE(probe.summary().format, kiv::any::Format::Rar);
        QCOMPARE(probe.entries().size(), std::size_t(7));
        QVERIFY(probe.rows().join('\n').contains(QStringLiteral("test6.bin")));
        QTemporaryDir dest;
        UrlCatcher urls;
        QString text;
        answerer.expect(ops::choosePath(dest.path()));
        answerer.expect(ops::pressButton("OK", &text));
        window.extractCurrent();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, QStringLiteral("압축을 모두 풀었습니다."));
        // The reference is a tree that lies ready on disk; it is compared as a whole with what the
        // window has extracted.
        const auto expected = kiv::test::snapshot(
            nativePath(QStringLiteral(KIV_RAR_SAMPLES "/bsdtar/test_read_format_rar5_solid.rar")));
        // Guards the comparison below: two empty snapshots would be equal and prove nothing.
        QVERIFY(!expected.empty());
        QVERIFY(kiv::test::snapshot(nativePath(dest.path())) == expected);
    }

    // One message box is the only answer queued: the command stops at its guard before it shows a
    // folder picker.
    void extractAllNeedsAnArchive() {
        MainWindow window;
        ModalAnswerer answerer;
        QString text;
        answerer.expect(expectBox(&text));
        window.extractCurrent();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, QStringLiteral("먼저 압축 파일을 여세요."));
    }

    void extractSelected_data() {
        addKinds();
    }
    void extractSelected() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind);
        auto& [dir, window, probe, archive, answerer] = opened;
        QTemporaryDir dest;

        // Nothing selected: asked to select, no picker.
        QString text;
        answerer.expect(expectBox(&text));
        window.extractSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, QStringLiteral("풀 항목을 선택하세요."));

        // One folder row counts once, whatever it holds, and brings everything below it.
        QVERIFY(probe.selectRows({"docs"}));
        // Now the picker appears, and no box after it: the result goes to the status line, unlike
        // that of extracting everything, which ends with a box.
        answerer.expect(ops::choosePath(dest.path()));
        window.extractSelected();
        VERIFY_ALL_ANSWERED(answerer);
        // docs holds a.txt and sub, and still the count is 1. The path is shown with the system's
        // separators, so the expected text converts it as well.
        QCOMPARE(probe.statusLabel()->text(),
                 QStringLiteral("1개 항목을 풀었습니다: %1").arg(QDir::toNativeSeparators(dest.path())));
        QVERIFY(QFileInfo(dest.path() + "/docs/a.txt").isFile());
        // top.bin lies beside docs, outside the selection.
        QVERIFY(!QFileInfo::exists(dest.path() + "/top.bin"));
    }

    void add_data() {
        addKinds();
    }
    void add() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        const std::filesystem::path root = nativePath(dir.path());
        kiv::test::writeFile(root / "in" / "new.txt", std::string("new file"));
        kiv::test::writeFile(root / "in" / "pics" / "p.png", std::string("picture"));
        MainWindow window;
        MainWindowProbe probe(window);
        const QString archive = fixtures::writeArchive(root, kind);
        window.openArchive(archive);
        window.showFolder("docs", true);
        // The folder on show is the target, so docs has to be shown first. Sources are added under
        // their last name: in/new.txt becomes docs/new.txt, and the folder in/pics becomes
        // docs/pics with its content.
        window.addFilesToArchive({dir.path() + "/in/new.txt", dir.path() + "/in/pics"});
        QCOMPARE(probe.currentFolder(), QStringLiteral("docs"));
        const Contents back = ops::readBack(archive);
        QCOMPARE(back.at("docs/new.txt"), std::string("new file"));
        QCOMPARE(back.at("docs/pics/p.png"), std::string("picture"));
        // Entries that were there before survive the change, in the target folder and outside it.
        QCOMPARE(back.at("docs/a.txt"), kA);
        QCOMPARE(back.at("top.bin").size(), std::size_t(10));
        // The list has been refreshed from the changed archive. The text "new file" is 8 bytes
        // long.
        QVERIFY(probe.rows().join(";").contains("new.txt|8 B|"));
    }

    void del_data() {
        addKinds();
    }
    void del() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind);
        auto& [dir, window, probe, archive, answerer] = opened;

        // Nothing selected: nothing at all.
        window.deleteSelected();
        VERIFY_ALL_ANSWERED(answerer);

        // No keeps everything.
        window.showFolder("docs", true);
        QVERIFY(probe.selectRows({"a.txt"}));
        QString text;
        answerer.expect(ops::pressButton("&No", &text));
        window.deleteSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, QStringLiteral("1개 항목을 아카이브에서 삭제할까요?\n(되돌릴 수 없습니다)"));
        // The archive itself is read, because a list that still shows the row would not prove that
        // the entry is still in the file.
        QVERIFY(ops::readBack(archive).count("docs/a.txt") == 1);

        // Yes deletes; the view stays in docs.
        QVERIFY(probe.selectRows({"a.txt"}));
        answerer.expect(ops::pressButton("&Yes"));
        window.deleteSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(probe.currentFolder(), QStringLiteral("docs"));
        Contents back = ops::readBack(archive);
        QVERIFY(back.count("docs/a.txt") == 0);
        QCOMPARE(back.at("top.bin").size(), std::size_t(10));

        // A folder row goes with everything below it.
        QVERIFY(probe.selectRows({"sub"}));
        answerer.expect(ops::pressButton("&Yes"));
        window.deleteSelected();
        VERIFY_ALL_ANSWERED(answerer);
        back = ops::readBack(archive);
        QVERIFY(back.count("dir:docs/sub") == 0);
        QCOMPARE(back.at("top.bin").size(), std::size_t(10));
    }

    void newFolder_data() {
        addKinds();
    }
    void newFolder() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind);
        auto& [dir, window, probe, archive, answerer] = opened;
        // Comparing bytes rather than entries also catches a rewrite that ends with the same
        // content.
        const std::string before = ops::fileBytes(archive);

        // Refused names never reach a job: the archive stays byte for byte as it was.
        for (const QString& refused : {QString("x:y"), QString("a/b"), QString(".."), QString(" . ")}) {
            QString text;
            // Each round needs two answers: the name goes into the input dialog, then the refusal
            // comes in a message box, whose text is recorded.
            answerer.expect(answerText(refused));
            answerer.expect(expectBox(&text));
            window.newFolderHere();
            VERIFY_ALL_ANSWERED(answerer);
            QVERIFY2(!text.isEmpty(), qPrintable(refused));
        }
        // A cancel or a blank name does nothing.
        answerer.expect(cancelInput());
        window.newFolderHere();
        answerer.expect(answerText("   "));
        window.newFolderHere();
        VERIFY_ALL_ANSWERED(answerer);
        // One comparison covers the six attempts above: four refused names, the cancel and the
        // blank name.
        QCOMPARE(ops::fileBytes(archive), before);

        QString title, label;
        window.showFolder("docs", true);
        // The blanks around the name are removed here: " New " makes docs/New. The rename command
        // differs, since it uses its answer as typed.
        answerer.expect(answerText(" New ", &title, &label));
        window.newFolderHere();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(title, QStringLiteral("새 폴더"));
        QCOMPARE(label, QStringLiteral("폴더 이름:|새 폴더"));
        // The view moves into the new folder. The folder has no files, so the archive shows it
        // through its "dir:" key.
        QCOMPARE(probe.currentFolder(), QStringLiteral("docs/New"));
        QVERIFY(probe.folderItems().contains("docs/New"));
        const Contents back = ops::readBack(archive);
        QVERIFY(back.count("dir:docs/New") == 1);
        QCOMPARE(back.at("docs/a.txt"), kA);
    }

    void rename_data() {
        addKinds();
    }
    void rename() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind);
        auto& [dir, window, probe, archive, answerer] = opened;
        window.showFolder("docs", true);
        const std::string before = ops::fileBytes(archive);

        // None or two selected: nothing.
        window.renameSelected();
        QVERIFY(probe.selectRows({"a.txt", "sub"}));
        window.renameSelected();
        VERIFY_ALL_ANSWERED(answerer);

        QVERIFY(probe.selectRows({"a.txt"}));
        // Unchanged, blank, and refused answers: no job, the archive byte for byte as it was.
        answerer.expect(answerText("a.txt"));
        window.renameSelected();
        answerer.expect(answerText("  "));
        window.renameSelected();
        for (const QString& refused :
             {QString("x:y"), QString("a/b"), QString("c\\d"), QString("."), QString("..")}) {
            QString text;
            answerer.expect(answerText(refused));
            answerer.expect(expectBox(&text));
            window.renameSelected();
            VERIFY_ALL_ANSWERED(answerer);
            QVERIFY2(!text.isEmpty(), qPrintable(refused));
        }
        VERIFY_ALL_ANSWERED(answerer);
        // The bytes were taken ahead of the two calls without a single row selected, so this
        // covers those as well as the unchanged, the blank and the five refused answers.
        QCOMPARE(ops::fileBytes(archive), before);

        // The answer goes as typed, blanks included; the view stays in docs. (Windows drops a
        // trailing blank from a file name, so there the core refuses such a name.)
        QString title, label;
        answerer.expect(answerText(kBlanked, &title, &label));
        window.renameSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(title, QStringLiteral("이름 바꾸기"));
        // The part after the bar is the text the dialog starts with: the present name of the
        // entry.
        QCOMPARE(label, QStringLiteral("새 이름:|a.txt"));
        QCOMPARE(probe.currentFolder(), QStringLiteral("docs"));
        Contents back = ops::readBack(archive);
        QVERIFY(back.count("docs/a.txt") == 0);
        // The content moves with the new name unchanged. On Windows the key is "docs/ b.txt", with
        // the blank after the slash.
        QCOMPARE(back.at("docs/" + kBlanked.toStdString()), kA);

        // Renaming the folder being shown: the view returns to the root.
        window.showFolder("", true);
        QVERIFY(probe.selectRows({"docs"}));
        answerer.expect(answerText("papers"));
        window.renameSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(probe.currentFolder(), QString());
        back = ops::readBack(archive);
        // Renaming a folder changes the path of what lies in it: "docs/ b.txt" becomes "papers/
        // b.txt", and the earlier rename is kept.
        QCOMPARE(back.at("papers/" + kBlanked.toStdString()), kA);
    }

    void openOneEntry_data() {
        addKinds();
    }
    void openOneEntry() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        MainWindow window;
        window.openArchive(fixtures::writeArchive(nativePath(dir.path()), kind));
        UrlCatcher urls;
        window.runEntry("");
        QVERIFY(urls.opened.isEmpty());
        window.runEntry("docs/a.txt");
        // The process id is part of the folder name, so two running programs do not share
        // extracted files. The entry's path is kept below that folder, so docs/a.txt ends in
        // /docs/a.txt there too.
        const QString view =
            kivrel::privateTempPath(QStringLiteral("kivrel-view-%1").arg(QCoreApplication::applicationPid()));
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(view + "/docs/a.txt")});
        QCOMPARE(ops::fileBytes(view + "/docs/a.txt"), kA);
    }

    void editsRefusedWhereTheKindCannotChange() {
        SKIP_WITHOUT_ENGINE(Kind::Tar);
        QTemporaryDir dir;
        MainWindow window;
        window.openArchive(fixtures::writeArchive(nativePath(dir.path()), Kind::Tar));
        ModalAnswerer answerer;
        QStringList texts;
        // The four commands share one signature, so they can be called through member pointers.
        // Nothing is selected, and no answer is queued for a picker or a name dialog: the check of
        // the format comes before each of those.
        for (auto command : {&MainWindow::pickFilesToAdd, &MainWindow::deleteSelected,
                             &MainWindow::newFolderHere, &MainWindow::renameSelected}) {
            QString text;
            answerer.expect(expectBox(&text));
            (window.*command)();
            texts.append(text);
        }
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(texts, QStringList(4, "tar 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능)."));
    }

    // An archive whose names are visible opens without its password; the commands then fail
    // with the core's password message and leave the window as it was.
    void missingPasswords_data() {
        addKinds();
    }
    void missingPasswords() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        Opened opened(kind, "secret");
        auto& [dir, window, probe, archive, answerer] = opened;
        QTemporaryDir dest;
        // The archive was written with a password, yet the window opened it and holds none, so the
        // failure comes later, when a command reads content.
        QVERIFY(probe.password().isEmpty());
        const QStringList rows = probe.rows();
        QString text;
        answerer.expect(ops::choosePath(dest.path()));
        answerer.expect(expectBox(&text));
        window.extractCurrent();
        VERIFY_ALL_ANSWERED(answerer);
        // The first part is the window's wording. The rest is the core's message, in which the
        // test looks for one word instead of fixing the full text.
        QVERIFY2(text.startsWith("해제 실패:\n") && text.contains("password"), qPrintable(text));

        // Editing a .kiv archive reads it whole, so it needs the password too; the engine renames
        // zip and 7z entries without decrypting them.
        if (kind != Kind::Kiv) {
            return;
        }
        const std::string before = ops::fileBytes(archive);
        QVERIFY(probe.selectRows({"top.bin"}));
        // The new name is a valid one and is asked for as usual; the failure comes afterwards,
        // from the job.
        answerer.expect(answerText("renamed.bin"));
        answerer.expect(expectBox(&text));
        window.renameSelected();
        VERIFY_ALL_ANSWERED(answerer);
        QVERIFY2(text.startsWith("이름 변경 실패:\n") && text.contains("password"), qPrintable(text));
        QCOMPARE(probe.rows(), rows);
        QCOMPARE(ops::fileBytes(archive), before);
    }

    // Cancelling in the middle of a long add leaves the archive byte for byte as it was, and only
    // the status line says so.
    void cancelInTheMiddleOfAnAdd_data() {
        addKinds();
    }
    void cancelInTheMiddleOfAnAdd() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        const std::filesystem::path root = nativePath(dir.path());
        // Two files of 24u << 20 = 25165824 bytes each, large enough for progress to be reported
        // between start and end. Random bytes hardly compress, so the archive has to take in
        // nearly all of them.
        kiv::test::writeFile(root / "big" / "one.bin", kiv::test::randomBytes(24u << 20, 7));
        kiv::test::writeFile(root / "big" / "two.bin", kiv::test::randomBytes(24u << 20, 8));
        MainWindow window;
        MainWindowProbe probe(window);
        const QString archive = fixtures::writeArchive(root, kind);
        window.openArchive(archive);
        const std::string before = ops::fileBytes(archive);

        // At the first progress report that is neither the start nor the end, press Cancel.
        int reportsSeen = 0;
        QTimer watch;
        bool hooked = false;
        // addFilesToArchive does not return until the job is over, so the test acts from a timer
        // that fires in the event loop of the dialog. Ticks before the dialog appears find no
        // TaskDialog and do nothing; hooked keeps later ticks from connecting a second time.
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<TaskDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || hooked) {
                return;
            }
            hooked = true;
            // dialog is captured by value, since the local pointer is gone when the signal comes;
            // the counter is captured by reference and outlives the dialog. Passing dialog as the
            // context ends the connection with it.
            connect(dialog, &TaskDialog::progressed, dialog, [&, dialog](qulonglong done, qulonglong total) {
                ++reportsSeen;
                // With a total of 100, reports of 1 to 99 cancel, while 0 and 100 do not. The
                // request may be repeated if more reports follow the first.
                if (done > 0 && done < total) {
                    dialog->requestCancel();
                }
            });
        });
        watch.start(1);
        // Nothing is queued: a cancel is no failure and brings no message box.
        ModalAnswerer answerer;
        window.addFilesToArchive({dir.path() + "/big"});
        VERIFY_ALL_ANSWERED(answerer);
        // Together with the next check this shows that the dialog was found and did report, so the
        // unchanged archive below is not that of a job that never started.
        QVERIFY(hooked);
        QVERIFY(reportsSeen > 0);
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("작업이 취소되었습니다"));
        QCOMPARE(ops::fileBytes(archive), before);
        // The folder big is not listed here. The archive has to be the one file left, so a partly
        // written file beside it fails the test.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(left, QStringList{QFileInfo(archive).fileName()});
    }

  private:
    // Inside the class this name hides an answerText at namespace scope, so unqualified calls get
    // the version that can record title and label.
    static ModalAnswerer::Handler answerText(const QString& text, QString* title = nullptr,
                                             QString* label = nullptr) {
        return ops::answerText(text, title, label);
    }

    // A member, so that it exists before the first test function runs and until the last one has
    // ended.
    TestSettings testSettings;
};

// Creates the QApplication first and the test object after it, so members of the test can rely on
// the application. The .moc include is needed because classes with Q_OBJECT are defined in this
// source file.
QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
