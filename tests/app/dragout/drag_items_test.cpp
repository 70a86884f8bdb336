// The rows of a drag, the on-demand extraction behind them, the log line, and the drag folders of
// the main window.
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "dragout/drag_contents.h"
#include "dragout/drag_fixture.h"
#include "dragout/drag_item.h"
#include "dragout/drag_out.h"
#include "platform/private_temp_root.h"
#include "qt_support/main_window_probe.h"
#include "support/files.h"
#include "support/temp_dir.h"

using kiv::any::Entry;
using kivrel::dragout::DragContents;
using kivrel::dragout::DragItem;

namespace {

// The size defaults to 1, so a test names one only where it is checked or must tell two entries
// apart.
Entry file(const char* name, std::uint64_t size = 1) {
    return {name, size, 0, false};
}
Entry dir(const char* name) {
    return {name, 0, 0, true};
}

// A listing with directory entries under src, a folder without one (lone), names that only sort
// apart by code units, and names that would leave a folder.
std::vector<Entry> listing() {
    // The two top.bin entries differ in size (10 and 99), which shows whose entry an item took.
    // lone/x/y.txt has no directory entries above it, and bad/../../x.txt climbs twice from bad,
    // so it ends outside the root.
    return {file("readme.txt", 300),
            dir("src"),
            dir("src/docs"),
            file("src/docs/a.txt", 2000),
            dir("src/docs/img"),
            file("src/docs/img/b.png", 700),
            file("src/top.bin", 10),
            file("other/top.bin", 99),
            file("lone/x/y.txt"),
            file("z.txt"),
            file("B.txt"),
            file("\xc3\xa9.txt"),
            file("../evil.txt"),
            file("bad/../../x.txt"),
            file("bad/..\\..\\y.txt"),
            file("bad/ok.txt"),
            file("/abs.txt"),
            file("c:drive.txt"),
            file("..\\..\\win.txt")};
}

// Keeps the items' order, so comparing the result with a list checks the sorting as well as the
// names.
QStringList names(const std::vector<DragItem>& items) {
    QStringList out;
    for (const DragItem& item : items) {
        out.append(QString::fromStdU16String(item.name));
    }
    return out;
}

// Paths come back relative with forward slashes on every platform. Directory iteration has no
// fixed order, so compare the result with at most one file or sort it first.
std::vector<std::filesystem::path> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    // The drag folder may not exist yet, and the recursive iterator would throw on a missing
    // folder. Missing and empty both count as no files.
    if (!std::filesystem::exists(folder)) {
        return found;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            found.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
    }
    return found;
}

// The reference points into the caller's vector and is valid only while that vector is unchanged.
// An unknown name throws, since there is no entry to refer to.
const Entry& entryNamed(const std::vector<Entry>& entries, const std::string& name) {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return entry;
        }
    }
    throw std::runtime_error("no entry " + name);
}

}  // namespace

class DragItemsTest : public QObject {
    Q_OBJECT

  private slots:
    void buildsItems_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("file at the root") << QStringList{"readme.txt"} << QStringList{"readme.txt"};
        // Item names start at the selected entry's own last part: src/docs becomes docs, and
        // src/docs/img/b.png becomes docs\img\b.png, with backslashes as separators. Folders with
        // entries get items too.
        QTest::newRow("folder inside a folder")
            << QStringList{"src/docs"} << QStringList{"docs", "docs\\a.txt", "docs\\img", "docs\\img\\b.png"};
        // No item is made up for lone or lone\x, because the listing has no entries for them; the
        // file's name alone carries the folders.
        QTest::newRow("folder without an entry of its own")
            << QStringList{"lone"} << QStringList{"lone\\x\\y.txt"};
        // src/doc is a textual prefix of src/docs/a.txt, so a plain starts-with test without the
        // slash would wrongly pick up the whole docs folder.
        QTest::newRow("a name's prefix is not its folder") << QStringList{"src/doc"} << QStringList{};
        // Both files would be dropped as top.bin, and a drag holds one item per name.
        // itemsCarryTheirEntries shows that the one from src is kept.
        QTest::newRow("same relative name twice")
            << QStringList{"src/top.bin", "other/top.bin"} << QStringList{"top.bin"};
        // By code unit B is 0x42, r is 0x72, z is 0x7A and the accented letter is 0xE9, so the
        // accented name comes last. An alphabetical order would place it before readme.txt.
        QTest::newRow("ordinal order of code units")
            << QStringList{"z.txt", "\xc3\xa9.txt", "B.txt", "readme.txt"}
            << QStringList{"B.txt", "readme.txt", "z.txt", "\xc3\xa9.txt"};
        // Each name is judged by itself: selecting bad still gives bad\ok.txt, while its two
        // siblings that climb out through .. are dropped, with either kind of slash.
        QTest::newRow("names that leave the folder are left out")
            << QStringList{"..", "../evil.txt", "bad", "/abs.txt", "c:drive.txt", "..\\..\\win.txt"}
            << QStringList{"bad\\ok.txt"};
    }
    void buildsItems() {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, expected);
        QCOMPARE(names(kivrel::dragout::buildDragItems(listing(), selected)), expected);
    }

    void itemsCarryTheirEntries() {
        std::vector<Entry> entries = listing();
        const std::vector<DragItem> items =
            kivrel::dragout::buildDragItems(entries, {"src/top.bin", "other/top.bin"});
        // The window's list may change while a drop target still holds the data.
        for (Entry& entry : entries) {
            // Overwriting and then freeing the list exposes an item that kept a pointer or
            // reference into it: it would show the name changed and size 5, or read released
            // memory.
            entry = file("changed", 5);
        }
        entries.clear();
        entries.shrink_to_fit();
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(items[0].entry.name, std::string("src/top.bin"));
        QCOMPARE(items[0].entry.size, std::uint64_t(10));
        QVERIFY(!items[0].entry.isDir);
    }

    void extractsOnDemand_data() { dragfixture::addArchiveKinds(); }
    void extractsOnDemand() {
        QFETCH(std::string, archiveName);
        if (dragfixture::engineMissingFor(archiveName)) {
            QSKIP("the 7-Zip engine does not load here");
        }
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), archiveName);
        const std::filesystem::path folder = temp / "drag";
        // Creating the contents must not extract anything. The check after it passes whether the
        // folder is missing or empty.
        DragContents contents(temp / archiveName, "", folder);
        QVERIFY(filesBelow(folder).empty());

        const std::optional<std::filesystem::path> a =
            contents.fileFor(entryNamed(archive.entries, "src/docs/a.txt"));
        QVERIFY(a);
        QCOMPARE(*a, folder / "src" / "docs" / "a.txt");
        QCOMPARE(kiv::test::readFile(*a), dragfixture::contentOf("src/docs/a.txt"));
        // Only the file asked for is written; docs/img/b.png and the other entries stay in the
        // archive until their turn.
        QCOMPARE(filesBelow(folder), std::vector<std::filesystem::path>{"src/docs/a.txt"});

        // Asked for again: served from the folder, not extracted a second time.
        kiv::test::writeFile(*a, std::string("kept"));
        // The file now holds other bytes than the archive, so a second extraction would show by
        // bringing the original ones back.
        QCOMPARE(contents.fileFor(entryNamed(archive.entries, "src/docs/a.txt")), a);
        QCOMPARE(kiv::test::readFile(*a), kiv::test::Bytes({'k', 'e', 'p', 't'}));

        const std::optional<std::filesystem::path> readme =
            contents.fileFor(entryNamed(archive.entries, "readme.txt"));
        QVERIFY(readme);
        QCOMPARE(kiv::test::readFile(*readme), dragfixture::contentOf("readme.txt"));
        // A directory has no bytes to serve, and an entry made by hand whose name the archive
        // lacks finds nothing. Both give an empty result instead of a path.
        QVERIFY(!contents.fileFor(dir("src/docs")));
        QVERIFY(!contents.fileFor(file("src/missing.txt")));
    }

    void needsTheRightPassword_data() {
        QTest::addColumn<std::string>("archiveName");
        QTest::addColumn<std::string>("password");
        QTest::addColumn<bool>("served");
        for (const char* name : {"locked.kiv", "locked.zip"}) {
            QTest::addRow("%s right", name) << std::string(name) << std::string("pw") << true;
            QTest::addRow("%s wrong", name) << std::string(name) << std::string("wrong") << false;
            QTest::addRow("%s none", name) << std::string(name) << std::string() << false;
        }
    }
    void needsTheRightPassword() {
        QFETCH(std::string, archiveName);
        QFETCH(std::string, password);
        QFETCH(bool, served);
        if (dragfixture::engineMissingFor(archiveName)) {
            QSKIP("the 7-Zip engine does not load here");
        }
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), archiveName, "pw");
        DragContents contents(temp / archiveName, password, temp / "drag");
        const Entry& top = entryNamed(archive.entries, "src/top.bin");
        // The second pass also guards the shortcut that serves files already in the folder:
        // anything left behind by a failed first attempt must not be taken for an extracted file.
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failed open is tried again
            const std::optional<std::filesystem::path> got = contents.fileFor(top);
            QCOMPARE(bool(got), served);
            if (got) {
                QCOMPARE(kiv::test::readFile(*got), dragfixture::contentOf("src/top.bin"));
            }
        }
    }

    // Nothing outside the drag's folder is ever handed out, whatever the name says.
    void staysInsideItsFolder() {
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), "plain.kiv");
        // The file really exists, so a refusal below comes from the check of the name and not from
        // a missing file.
        kiv::test::writeFile(temp / "outside.txt", std::string("secret"));
        const std::filesystem::path folder = temp / "drag";
        // The folder has to exist before the link can be created inside it further down.
        std::filesystem::create_directories(folder);
        DragContents contents(temp / "plain.kiv", "", folder);
        // The third name enters sub and climbs twice, ending beside the folder. An empty name and
        // a single dot mean the folder itself, which is no file in it.
        for (const char* name : {"../outside.txt", "..\\outside.txt", "sub/../../outside.txt", "", "."}) {
            QVERIFY2(!contents.fileFor(file(name)), name);
            QVERIFY2(!contents.placeInside(name), name);
        }
        // Joining a folder with an absolute path drops the folder and leaves the absolute path, so
        // such a name would escape without any .. in it.
        const std::string absolute = (temp / "outside.txt").generic_string();
        QVERIFY(!contents.fileFor(file(absolute.c_str())));
#ifndef _WIN32
        // A link in the folder that leads out of it.
        std::filesystem::create_directory_symlink(temp.path(), folder / "src");
        // Through the link, folder/src/top.bin is this file. The name is harmless and the archive
        // does hold src/top.bin, so only a check of where the path really leads can refuse it.
        kiv::test::writeFile(temp / "top.bin", std::string("secret"));
        QVERIFY(!contents.fileFor(entryNamed(archive.entries, "src/top.bin")));
        QVERIFY(!contents.placeInside("src/top.bin"));
#endif
    }

    void noItemNoDrag() {
        kiv::test::TempDir temp;
        const std::filesystem::path folder = temp / "drag";
        // One selected name leaves the folder and the other matches no entry, so no items remain.
        // The drag is then turned down without creating its folder.
        QVERIFY(!kivrel::dragout::startDragOut(dragfixture::qpath(temp / "none.kiv"), {}, listing(),
                                               {"../evil.txt", "missing"}, dragfixture::qpath(folder)));
        QVERIFY(!std::filesystem::exists(folder));
    }

    void logsOneLinePerDrag() {
        const QString log = QDir::temp().filePath(QStringLiteral("kv-dragout.log"));
        // The log is appended to and compared as a whole below, so lines from an earlier run would
        // break the comparison.
        QFile::remove(log);
        qunsetenv("KIVREL_DND_LOG");
        kivrel::dragout::logDragOutcome({kivrel::dragout::kDragDropped, 1, 3});
        QVERIFY(!QFile::exists(log));
        qputenv("KIVREL_DND_LOG", "");  // any value, an empty one too
        if (!qEnvironmentVariableIsSet("KIVREL_DND_LOG")) {
            qputenv("KIVREL_DND_LOG", "1");  // Windows drops a variable set to nothing
        }
        kivrel::dragout::logDragOutcome({kivrel::dragout::kDragDropped, 1, 3});
        kivrel::dragout::logDragOutcome({kivrel::dragout::kDragCancelled, 0, 0});
        // A result other than the two named constants is logged as it is, in hex, with the effect
        // and the item count after it.
        kivrel::dragout::logDragOutcome({0x80004005UL, 0, 12});
        // Cleared so that the drags of later tests in this process write no log.
        qunsetenv("KIVREL_DND_LOG");
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("DoDragDrop hr=0x40100 effect=1 items=3\n"
                                            "DoDragDrop hr=0x40101 effect=0 items=0\n"
                                            "DoDragDrop hr=0x80004005 effect=0 items=12\n"));
        // Windows does not delete a file that is still open, so it is closed first.
        file.close();
        QFile::remove(log);
    }

    // Each drag of a window extracts into a folder of its own, all removed when the window goes.
    void windowRemovesItsDragFolders() {
        kiv::test::TempDir temp;
        const dragfixture::Archive archive = dragfixture::write(temp.path(), "plain.kiv");
        // Held by pointer so that the window can be destroyed in the middle of the test and its
        // clean-up checked afterwards.
        auto window = std::make_unique<MainWindow>();
        MainWindowProbe probe(*window);
        window->openArchive(archive.path);
        QCOMPARE(probe.archivePath(), archive.path);
        QVERIFY(probe.selectRows({"readme.txt", "src"}));
        QVERIFY(probe.entryList()->onStartDrag);
        for (int drag = 1; drag <= 2; ++drag) {
            // Must come before onStartDrag, which may block in the drag's own loop; a cancel
            // queued after it would not be reached.
            cancelDragSoon();
            probe.entryList()->onStartDrag();
        }
        // The folder names carry the process id and a running number from 1, which keeps two
        // processes and two drags of one window apart.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QStringList expected = {kivrel::privateTempPath("kivrel-dnd-" + pid + "-1"),
                                      kivrel::privateTempPath("kivrel-dnd-" + pid + "-2")};
        QCOMPARE(QStringList(probe.dragTempDirs()), expected);
        // Both folders outlive their drags, even cancelled ones, and go only with the window.
        for (const QString& folder : expected) {
            QVERIFY(QDir(folder).exists());
        }
        window.reset();
        for (const QString& folder : expected) {
            QVERIFY(!QDir(folder).exists());
        }
    }

    void noDragWithoutArchiveOrSelection() {
        MainWindow window;
        MainWindowProbe probe(window);
        // No cancel is queued here, because the call has to return without starting a drag.
        probe.entryList()->onStartDrag();
        QVERIFY(probe.dragTempDirs().isEmpty());
    }

  private:
    // Qt's own drag runs a modal loop until a key or the mouse button ends it; OLE's ends at once
    // when no mouse button is held.
    static void cancelDragSoon() {
        // A zero timer fires when events are next processed, which here is inside the drag's loop.
        // The key goes to the application object, so event filters installed there see it.
        QTimer::singleShot(0, qApp, [] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(qApp, &escape);
        });
    }
};

QTEST_MAIN(DragItemsTest)
#include "drag_items_test.moc"
