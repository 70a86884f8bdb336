// What the window offers around the archive: the three outcomes of a drop (with synthetic drag
// events) and the overlay's hint, the context menu's entries, the start page with its mascot, and
// new archives through the new-archive dialog. Saves pictures of them into KIVREL_SHOTS when set.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "any/create.h"
#include "appearance/settings.h"
#include "appearance/theme.h"
#include "dialogs/compress_dialog.h"
#include "platform/native_path.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "support/files.h"
#include "window/archive_fixtures.h"
#include "window/operations_support.h"

using fixtures::Kind;
using kivrel::platform::nativePath;

// Lets Kind travel in a QVariant, which the data columns and QFETCH rely on. It has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

namespace {

// The window's answer to a drag, copied right after the enter event, so it can be checked when the
// event and its data are gone.
struct Drag {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;  // what the source is told
    bool overlayShown = false;
    QString hint;
};

// A drag from outside the program (no source) carrying these URLs, or only text when urls is empty.
Drag dragIn(MainWindow& window, const QList<QUrl>& urls) {
    // The window sees only the enter event, so an overlay it shows is still up on return. The
    // caller ends the drag with a leave event or a drop.
    MainWindowProbe probe(window);
    QMimeData mime;
    if (urls.isEmpty()) {
        mime.setText(QStringLiteral("just text"));
    } else {
        mime.setUrls(urls);
    }
    // A file manager offers both and proposes move (Shift held, or a drag within one disk).
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::ShiftModifier);
    // sendEvent() calls the handlers before it returns. That is why the event and the mime data
    // can live on the stack and the answer can be read on the next line.
    QApplication::sendEvent(&window, &enter);
    return {enter.isAccepted(), enter.dropAction(), probe.dropOverlay()->isVisible(),
            probe.dropOverlay()->text};
}

// Drops the URLs as a source offering copy and move, proposing move; returns the action the window
// answered, which is what the source's drag would return.
Qt::DropAction dropIn(MainWindow& window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::ShiftModifier);
    // If the event did not propose a move, an answer of copy would prove nothing about the window.
    // IgnoreAction then fails the comparison with CopyAction in the tests.
    if (drop.proposedAction() != Qt::MoveAction) {
        return Qt::IgnoreAction;  // not the drop this helper stands for
    }
    QApplication::sendEvent(&window, &drop);
    // The drop action can hold a value even when the event was not accepted, so acceptance decides
    // first.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QList<QUrl> local(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

// Answers the new-archive dialog by cancelling it, recording its items.
ModalAnswerer::Handler cancelCompress(QStringList* items) {
    // items must outlive the handler. It is filled before reject(), while the dialog is surely
    // there, and stays as it was if a different widget appears, whose class name the failure then
    // reports.
    return [items](QWidget* widget) {
        auto* dialog = qobject_cast<CompressDialog*>(widget);
        QVERIFY2(dialog != nullptr, widget->metaObject()->className());
        *items = dialog->items();
        dialog->reject();
    };
}

// Without the variable, or with an empty one, nothing is written. The folder must already exist,
// since save() does not create it, and a failed save does not fail the test.
void saveShot(const QPixmap& picture, const QString& name) {
    const QString folder = qEnvironmentVariable("KIVREL_SHOTS");
    if (!folder.isEmpty()) {
        picture.save(folder + "/" + name + ".png");
    }
}

// The setting is written first because applyAppearance() is given only the application and no
// theme. The appearance belongs to the whole application and outlasts the test, so tests that
// switch it end with setTheme("light").
void setTheme(const char* theme) {
    kivrel::appSettings().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
    kivrel::applyAppearance(qApp);
}

}  // namespace

// The files made in initTestCase() are shared by all tests and are only read. A test that needs an
// archive to be open or changed writes its own into a temporary folder, so the order of the tests
// does not matter.
class WindowSurfaceTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Makes Qt use its own file dialog, a widget that the answerer can receive and close.
        // startPageButtons depends on this for the file picker.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        const std::filesystem::path root = nativePath(files.path());
        kiv::test::writeFile(root / "plain.txt", std::string("plain"));
        kiv::test::writeFile(root / "folder" / "inside.txt", std::string("inside"));
        kiv::test::writeFile(root / "other" / "second.txt", std::string("second"));
        // Brought to forward slashes because it is compared with the window's archivePath() and
        // with the items of the dialog.
        dropped = QDir::fromNativeSeparators(fixtures::writeArchive(root / "dropped", Kind::Kiv));
    }

    void textIsRefused() {
        MainWindow window;
        const Drag drag = dragIn(window, {});
        QVERIFY(!drag.accepted);
        QVERIFY(!drag.overlayShown);
    }

    void nothingOpen() {
        MainWindow window;
        MainWindowProbe probe(window);
        window.show();
        ModalAnswerer answerer;

        Drag drag = dragIn(window, local({dropped}));
        QVERIFY(drag.accepted);
        // The drag proposed a move. Answering copy keeps the source from deleting the file it
        // offered.
        QCOMPARE(drag.action, Qt::CopyAction);
        QVERIFY(drag.overlayShown);
        QCOMPARE(drag.hint, QStringLiteral("여기에 놓으면 엽니다"));
        QCOMPARE(probe.dropOverlay()->geometry(), window.rect());
        QDragLeaveEvent leave;
        QApplication::sendEvent(&window, &leave);
        QVERIFY(!probe.dropOverlay()->isVisible());

        // One archive with a URL that is no local file: the hint counts URLs, the drop local paths.
        const QList<QUrl> mixed = {QUrl::fromLocalFile(dropped), QUrl("http://127.0.0.1/elsewhere.zip")};
        drag = dragIn(window, mixed);
        QCOMPARE(drag.hint, QStringLiteral("여기에 놓으면 압축합니다"));
        QCOMPARE(dropIn(window, mixed), Qt::CopyAction);
        QVERIFY(!probe.dropOverlay()->isVisible());
        QCOMPARE(probe.archivePath(), dropped);
        QVERIFY(answerer.unexpected.isEmpty());
    }

    void packedWhenNotAnArchive_data() {
        QTest::addColumn<Kind>("open");  // Kind::Rar stands for "nothing editable"; Tar is opened
        QTest::addColumn<bool>("openTar");
        QTest::addColumn<QStringList>("names");
        // Covers both ways to reach the new-archive dialog without an editable archive: dropping
        // something that is no archive, and dropping more than one item, even if each is an
        // archive.
        QTest::newRow("nothing open, plain file") << Kind::Tar << false << QStringList{"plain.txt"};
        QTest::newRow("nothing open, folder") << Kind::Tar << false << QStringList{"folder"};
        QTest::newRow("nothing open, two archives")
            << Kind::Tar << false << QStringList{"dropped/plain.kiv", "dropped/plain.kiv"};
        QTest::newRow("tar open, plain file") << Kind::Tar << true << QStringList{"plain.txt"};
        QTest::newRow("tar open, two files")
            << Kind::Tar << true << QStringList{"plain.txt", "folder/inside.txt"};
    }
    void packedWhenNotAnArchive() {
        QFETCH(bool, openTar);
        QFETCH(QStringList, names);
        // Only the rows that open a tar need its engine, so the others still run where it is
        // missing.
        if (openTar) {
            SKIP_WITHOUT_ENGINE(Kind::Tar);
        }
        QTemporaryDir dir;
        MainWindow window;
        MainWindowProbe probe(window);
        if (openTar) {
            window.openArchive(fixtures::writeArchive(nativePath(dir.path()), Kind::Tar));
        }
        QStringList paths;
        for (const QString& name : names) {
            paths.append(files.path() + "/" + name);
        }
        const Drag drag = dragIn(window, local(paths));
        QCOMPARE(drag.hint, QStringLiteral("여기에 놓으면 압축합니다"));
        QCOMPARE(drag.action, Qt::CopyAction);
        // Made after the drag, which asks nothing, and filled before the drop, which returns only
        // once the dialog has been answered.
        ModalAnswerer answerer;
        QStringList items;
        answerer.expect(cancelCompress(&items));
        // Cancelled, and still a copy: the source must not delete what it offered.
        QCOMPARE(dropIn(window, local(paths)), Qt::CopyAction);
        VERIFY_ALL_ANSWERED(answerer);
        // In the row with two archives the same path is dropped twice. That counts as two items
        // when the window chooses to compress, but the dialog lists it once.
        QStringList unique = paths;
        unique.removeDuplicates();
        QCOMPARE(items, unique);
        QVERIFY(!probe.dropOverlay()->isVisible());
    }

    void rarOpenStillOpensTheDroppedArchive() {
        SKIP_WITHOUT_ENGINE(Kind::Rar);
        QTemporaryDir dir;
        MainWindow window;
        MainWindowProbe probe(window);
        window.openArchive(fixtures::writeArchive(nativePath(dir.path()), Kind::Rar));
        // A rar cannot take the file, so a single dropped archive is opened in its place, just as
        // when nothing is open.
        QCOMPARE(dragIn(window, local({dropped})).hint, QStringLiteral("여기에 놓으면 엽니다"));
        dropIn(window, local({dropped}));
        QCOMPARE(probe.archivePath(), dropped);
    }

    // With an editable archive open every drop adds, an archive file too, below the folder shown.
    void addedToAnEditableArchive_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("kiv") << Kind::Kiv;
        QTest::newRow("zip") << Kind::Zip;
        QTest::newRow("7z") << Kind::SevenZip;
    }
    void addedToAnEditableArchive() {
        QFETCH(Kind, kind);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        MainWindow window;
        MainWindowProbe probe(window);
        const QString archive = fixtures::writeArchive(nativePath(dir.path()), kind);
        window.openArchive(archive);
        // Goes into a folder first, so the test can tell an addition below the folder shown from
        // one at the top of the archive.
        window.showFolder("docs", true);
        QCOMPARE(dragIn(window, local({dropped})).hint,
                 QStringLiteral("여기에 놓으면 '%1'에 추가합니다").arg(QFileInfo(archive).fileName()));
        ModalAnswerer answerer;
        // Two paths, one of them an archive: both are added, and no question or error box may
        // appear on the way.
        QCOMPARE(dropIn(window, local({dropped, files.path() + "/plain.txt"})), Qt::CopyAction);
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
        const auto back = ops::readBack(archive);
        // Equal bytes show that the dropped archive was stored as a file and not unpacked into the
        // open one.
        QCOMPARE(back.at("docs/plain.kiv"), ops::fileBytes(dropped));
        QCOMPARE(back.at("docs/plain.txt"), std::string("plain"));
        // The window has to show the same folder after the archive was changed, not return to the
        // top.
        QCOMPARE(probe.currentFolder(), QStringLiteral("docs"));
    }

    void contextMenu() {
        QTemporaryDir dir;
        const std::filesystem::path root = nativePath(dir.path());
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            kiv::test::writeFile(root / "in" / name, std::string(name));
        }
        kiv::test::writeFile(root / "in" / "docs" / "d.txt", std::string("d"));
        // Gives four rows at the top level: the folder docs and three files. The select-all check
        // further down counts on that number.
        kiv::any::create(
            root / "three.kiv",
            {root / "in" / "docs", root / "in" / "a.txt", root / "in" / "b.txt", root / "in" / "c.txt"}, {},
            {});
        MainWindow window;
        MainWindowProbe probe(window);
        // A fixed size keeps the point (5, 380), used below for empty space, under the four rows.
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.openArchive(dir.path() + "/three.kiv");

        // The whole menu in order, with an empty string for each separator. The positions matter
        // later: 6 is delete, 7 rename, 9 copy path and 10 select all.
        const QStringList texts = {"열기 (실행)",
                                   "선택한 항목 풀기...",
                                   "전부 풀기...",
                                   "",
                                   "파일 추가...",
                                   "새 폴더...",
                                   "삭제",
                                   "이름 바꾸기",
                                   "",
                                   "경로 복사",
                                   "전체 선택",
                                   "",
                                   "악성코드 검사"};
        // Builds the menu for a position without showing it. The full list of texts is compared at
        // every call, so entries may be disabled but not removed, and only the texts of the
        // enabled ones are returned.
        const auto enabled = [&](const QPoint& pos) {
            std::unique_ptr<EntryMenu> built = probe.entryMenuAt(pos);
            QStringList shown, on;
            for (QAction* action : built->menu.actions()) {
                shown.append(action->text());
                // A separator reports itself as enabled too and would add an empty string to the
                // result.
                if (!action->isSeparator() && action->isEnabled()) {
                    on.append(action->text());
                }
            }
            // In a lambda of its own because QCOMPARE leaves by a plain return and enabled()
            // returns a list. A mismatch marks the test as failed, but the lines after it still
            // run.
            [&] { QCOMPARE(shown, texts); }();
            return on;
        };
        // Over empty space, nothing selected.
        QCOMPARE(enabled(QPoint(5, 380)),
                 QStringList({"전부 풀기...", "파일 추가...", "새 폴더...", "전체 선택", "악성코드 검사"}));
        // Over a folder row: not openable.
        QVERIFY(probe.selectRows({"docs"}));
        QCOMPARE(enabled(probe.rowCentre("docs")),
                 QStringList({"선택한 항목 풀기...", "전부 풀기...", "파일 추가...", "새 폴더...", "삭제",
                              "이름 바꾸기", "경로 복사", "전체 선택", "악성코드 검사"}));
        // Over a file with three rows selected: openable, no rename.
        QVERIFY(probe.selectRows({"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(enabled(probe.rowCentre("b.txt")),
                 QStringList({"열기 (실행)", "선택한 항목 풀기...", "전부 풀기...", "파일 추가...",
                              "새 폴더...", "삭제", "경로 복사", "전체 선택", "악성코드 검사"}));

        // Kept until the commands below have run, since the actions belong to its menu.
        std::unique_ptr<EntryMenu> built = probe.entryMenuAt(probe.rowCentre("b.txt"));
        QList<QAction*> actions = built->menu.actions();
        QCOMPARE(actions[6]->shortcut(), QKeySequence(QKeySequence::Delete));
        QCOMPARE(actions[7]->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(actions[10]->shortcut(), QKeySequence(QKeySequence::SelectAll));
        // Runs the command directly, without opening the menu. The three selected paths are joined
        // by newlines, with none at the end.
        built->commands.value(actions[9])();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a.txt\nb.txt\nc.txt"));
        // Cleared first, so that the four selected rows can only come from the select-all command.
        probe.entryList()->clearSelection();
        built->commands.value(actions[10])();
        QCOMPARE(probe.entryList()->selectionModel()->selectedRows().size(), 4);

        for (const char* theme : {"light", "dark"}) {
            setTheme(theme);
            window.openArchive(dir.path() + "/three.kiv");
            QVERIFY(probe.selectRows({"a.txt"}));
            std::unique_ptr<EntryMenu> shown = probe.entryMenuAt(probe.rowCentre("a.txt"));
            // popup() returns at once, where exec() would hold the test until the menu was closed.
            // The waits that follow let the menu appear before it is grabbed.
            shown->menu.popup(probe.entryList()->viewport()->mapToGlobal(probe.rowCentre("a.txt")));
            QVERIFY(QTest::qWaitForWindowExposed(&shown->menu));
            QTest::qWait(50);
            saveShot(shown->menu.grab(), QStringLiteral("menu-%1").arg(theme));
            saveShot(window.grab(), QStringLiteral("window-%1").arg(theme));
            shown->menu.close();
        }
        setTheme("light");

        // A kind that cannot change: no editing entries.
        SKIP_WITHOUT_ENGINE(Kind::Tar);
        QTemporaryDir tarDir;
        window.openArchive(fixtures::writeArchive(nativePath(tarDir.path()), Kind::Tar));
        QVERIFY(probe.selectRows({"top.bin"}));
        // The editing entries are still in the menu, since enabled() compares the full list here
        // too, but they are disabled: add files, new folder, delete and rename are absent from the
        // result.
        QCOMPARE(enabled(probe.rowCentre("top.bin")),
                 QStringList({"열기 (실행)", "선택한 항목 풀기...", "전부 풀기...", "경로 복사", "전체 선택",
                              "악성코드 검사"}));
    }

    // The overlay is dark with light text in the dark theme and light in the light theme; the start
    // page keeps its light hexagon pattern in both.
    void overlayAndStartPageInBothThemes() {
        for (const char* theme : {"light", "dark"}) {
            setTheme(theme);
            MainWindow window;
            MainWindowProbe probe(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QImage page = probe.emptyState()->grab().toImage();
            // A point two pixels from the right edge at half height, where the page's background
            // has full red in both themes.
            QCOMPARE(page.pixelColor(page.width() - 2, page.height() / 2).red(), 255);
            saveShot(window.grab(), QStringLiteral("start-%1").arg(theme));

            dragIn(window, local({dropped}));
            const QImage overlay = probe.dropOverlay()->grab().toImage();
            // Taken near the corner, away from the hint. Lightness runs from 0 to 255, and the
            // limits of 80 and 200 leave a wide gap, so a middling colour fails in either theme.
            const QColor corner = overlay.pixelColor(4, 4);
            const bool dark = QByteArray(theme) == "dark";
            QVERIFY2(dark ? corner.lightness() < 80 : corner.lightness() > 200, qPrintable(corner.name()));
            saveShot(window.grab(), QStringLiteral("overlay-%1").arg(theme));
            QDragLeaveEvent leave;
            QApplication::sendEvent(&window, &leave);
        }
        setTheme("light");
    }

    void mascotMovesOnlyOnTheStartPage() {
        MainWindow window;
        MainWindowProbe probe(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* mascot = nullptr;
        // The mascot is recognised as the label that carries a picture. Another label with a
        // pixmap on the start page would make this choice ambiguous.
        for (QLabel* label : probe.emptyState()->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                mascot = label;
            }
        }
        QVERIFY(mascot != nullptr);
        QCOMPARE(mascot->height(), 152);
        // The key changes when the label is given another pixmap, so a new frame shows without
        // comparing pixels.
        const qint64 first = mascot->pixmap().cacheKey();
        // Keeps the event loop running while it waits, which the animation's timer needs, and goes
        // on as soon as the picture has changed.
        QTRY_VERIFY(mascot->pixmap().cacheKey() != first);

        QTemporaryDir dir;
        window.openArchive(fixtures::writeArchive(nativePath(dir.path()), Kind::Kiv));
        // Read again after the archive is open, since frames may have passed in the meantime. The
        // wait then gives a still running animation time to show itself.
        const qint64 still = mascot->pixmap().cacheKey();
        QTest::qWait(150);
        QCOMPARE(mascot->pixmap().cacheKey(), still);
    }

    void startPageButtons() {
        MainWindow window;
        MainWindowProbe probe(window);
        ModalAnswerer answerer;
        QString picker;
        // The answers are queued in the order of the buttons on the page: first the file picker,
        // then the new-archive dialog. Swapping the buttons would give each dialog the wrong
        // answer.
        answerer.expect([&](QWidget* widget) {
            picker = widget->windowTitle();
            static_cast<QDialog*>(widget)->reject();
        });
        // Starts with an entry, so that the empty list at the end proves that the dialog was
        // answered and had no items, not merely that nothing was recorded.
        QStringList items = {"not answered"};
        answerer.expect(cancelCompress(&items));
        // Each click returns only after its modal dialog has been closed, so the two dialogs do
        // not overlap.
        for (QPushButton* button : probe.emptyState()->findChildren<QPushButton*>()) {
            button->click();
        }
        QVERIFY(answerer.allAnswered());
        QCOMPARE(picker, QStringLiteral("압축 파일 열기"));
        QVERIFY(items.isEmpty());
    }

    // A new archive made through the dialog replaces the open one; a split one opens at its first
    // volume.
    void newArchiveOpensTheResult_data() {
        QTest::addColumn<int>("splitMb");
        QTest::addColumn<QString>("opened");
        // A split size of 0 means one file under the chosen name. With 1 the 3 MiB input does not
        // fit one volume, and the window has to open the one ending in .001.
        QTest::newRow("one file") << 0 << "out.kiv";
        QTest::newRow("volumes") << 1 << "out.kiv.001";
    }
    void newArchiveOpensTheResult() {
        QFETCH(int, splitMb);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        // Random bytes hardly shrink when packed, so the archive stays near 3 MiB and really is
        // split. Repetitive content could fit into a single volume.
        kiv::test::writeFile(nativePath(dir.path() + "/in/big.bin"), kiv::test::randomBytes(3u << 20, 3));
        MainWindow window;
        MainWindowProbe probe(window);
        ModalAnswerer answerer;
        answerer.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CompressDialog*>(widget);
            QVERIFY2(dialog != nullptr, widget->metaObject()->className());
            // The two fields are found by object name, so renaming them in the dialog has to be
            // followed here. Both are set before accept(), which takes the values as they stand.
            dialog->findChild<QLineEdit*>("outputEdit")->setText(dir.path() + "/out.kiv");
            dialog->findChild<QSpinBox*>("splitSpin")->setValue(splitMb);
            dialog->accept();
        });
        window.startCompress({dir.path() + "/in"});
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
        QCOMPARE(probe.archivePath(), dir.path() + "/" + opened);
        // All 3145728 bytes have to come back. For the split archive that requires reading on from
        // the first volume through the rest.
        QCOMPARE(ops::readBack(probe.archivePath()).at("in/big.bin").size(), std::size_t(3u << 20));
    }

  private:
    TestSettings testSettings;
    QTemporaryDir files;
    // Set once in initTestCase(). Its file name, plain.kiv, is also written out in the rows of
    // packedWhenNotAnArchive and in the entry that addedToAnEditableArchive looks up.
    QString dropped;
};

QTEST_MAIN(WindowSurfaceTest)
#include "window_surface_test.moc"
