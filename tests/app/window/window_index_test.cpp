// The folder index, the tree and the list built from entry lists like the ones archives give, the
// size text, the selection summary, the menus, the notice and the window's clean-up.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include "appearance/settings.h"
#include "associations/associations.h"
#include "platform/private_temp_root.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "window/format_size.h"

namespace {

// The place of an entry in the list given to load() is the number by which the folder index refers
// to it. The name is UTF-8.
kiv::any::Entry file(const char* name, std::uint64_t size, std::int64_t mtimeMs = 0) {
    return {name, size, mtimeMs, false};
}
// A folder listed in its own right. With mtimeMs left at 0 its row shows an empty time column.
kiv::any::Entry dir(const char* name, std::int64_t mtimeMs = 0) {
    return {name, 0, mtimeMs, true};
}

// Formats in local time, as the list does, so the expected rows hold in whatever time zone the
// tests run.
QString timeText(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Loads the entries as an open archive named example.kiv and builds the index.
void load(MainWindow& window, std::vector<kiv::any::Entry> entries) {
    // The probe writes into the window and no archive is read, so the path need not exist. Path
    // and entries have to be set before rebuildIndex, which takes the root's label from the one
    // and the folders from the other. The format stays Unknown.
    MainWindowProbe probe(window);
    probe.setArchivePath(QStringLiteral("/archives/example.kiv"));
    probe.entries() = std::move(entries);
    window.rebuildIndex();
}

// findItems searches the first column for an exact match by default. A name that is not listed
// gives an invalid index, whose data is empty, so a comparison on it fails instead of crashing.
QModelIndex rowOf(MainWindowProbe& probe, const QString& name) {
    const QList<QStandardItem*> found = probe.entryModel()->findItems(name);
    return found.isEmpty() ? QModelIndex() : found.first()->index();
}

}  // namespace

// Tests that need content put entries straight into a window with load(), without archives or
// jobs, and read the folder index, the tree and the list back through the probe. showFolder and
// activateEntry move between folders, and the tests check that tree, list and status line follow.
// Expected rows are written name|size|type|time, with nothing between the bars where a column is
// blank.
class WindowIndexTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and each row of its data, so a setting stored by
    // notifyNeedsTheSetting() does not reach another test.
    void init() { kivrel::appSettings().clear(); }

    void formatSizeTable_data() {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0ull << "0 B";
        QTest::newRow("1023") << 1023ull << "1023 B";
        QTest::newRow("1024") << 1024ull << "1.0 KB";
        // Units step by 1024: 1536 / 1024 = 1.5. KB has one decimal, MB and GB have two.
        QTest::newRow("1536") << 1536ull << "1.5 KB";
        // The unit is chosen from the byte count, before rounding: 1048575 is below 1024 * 1024,
        // so it stays in KB, and 1023.999 is then rounded to 1024.0.
        QTest::newRow("1048575 rounds up") << 1048575ull << "1024.0 KB";
        QTest::newRow("1048576") << 1048576ull << "1.00 MB";
        QTest::newRow("1.5 MiB") << 1572864ull << "1.50 MB";
        QTest::newRow("1073741823") << 1073741823ull << "1024.00 MB";
        QTest::newRow("1073741824") << 1073741824ull << "1.00 GB";
        // GB is the last unit, so five times 1024 GB is written as 5120.00 GB.
        QTest::newRow("no larger unit") << 5ull * 1099511627776ull << "5120.00 GB";
        // One less than 2^64. Divided by 2^30 it rounds to 2^34 = 17179869184. A step that added
        // to the byte count in 64-bit integers would overflow here.
        QTest::newRow("largest") << 18446744073709551615ull << "17179869184.00 GB";
    }
    void formatSizeTable() {
        QFETCH(qulonglong, bytes);
        QFETCH(QString, text);
        QCOMPARE(kivrel::formatSize(bytes), text);
    }

    void formatSizeIgnoresTheLocale() {
        // A default-constructed QLocale is a copy of the present default, kept to put it back.
        const QLocale before;
        // German writes a comma as the decimal sign, so a size text that followed the default
        // locale would read 1,5 KB.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(kivrel::formatSize(1536), QStringLiteral("1.5 KB"));
        QLocale::setDefault(before);
    }

    void startState() {
        MainWindow window;
        MainWindowProbe probe(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("키브렌"));
        QCOMPARE(probe.statusLabel()->text(),
                 QStringLiteral("압축 파일을 열거나, 파일을 창으로 끌어다 놓으세요"));
        QVERIFY(probe.infoLabel()->text().isEmpty());
        // Before anything is open the window shows another page than the one with the tree and the
        // list; building the index brings that one up.
        QVERIFY(probe.currentPage() != probe.splitterPage());
        QCOMPARE(probe.summary().format, kiv::any::Format::Unknown);
        QCOMPARE(window.size(), QSize(1020, 660));
        QVERIFY(window.acceptDrops());
    }

    void implicitFoldersTreeAndList() {
        MainWindow window;
        MainWindowProbe probe(window);
        const std::int64_t t = 1710505800000;
        // No entry names the folders a and a/b; they exist through the path a/b/c.txt alone.
        load(window, {file("a/b/c.txt", 5, t), file("d.txt", 1536, t)});

        QCOMPARE(probe.currentPage(), probe.splitterPage());
        QCOMPARE(probe.childFolders().value(QString()), QList<QString>{"a"});
        QCOMPARE(probe.childFolders().value("a"), QList<QString>{"a/b"});
        // A folder without subfolders has no key in this map, so code reading it has to allow for
        // a missing key.
        QVERIFY(!probe.childFolders().contains("a/b"));
        // The values are positions in the entry list: c.txt was given first, d.txt second.
        QCOMPARE(probe.folderEntries().value("a/b"), QList<int>{0});
        QCOMPARE(probe.folderEntries().value(QString()), QList<int>{1});

        QStandardItemModel* tree = probe.folderModel();
        QCOMPARE(tree->rowCount(), 1);
        QStandardItem* root = tree->item(0);
        QCOMPARE(root->text(), QStringLiteral("example.kiv"));
        // The root item shows the archive's file name, but the path it keeps under Qt::UserRole is
        // empty, which is how the root is named throughout.
        QCOMPARE(root->data(Qt::UserRole).toString(), QString());
        QCOMPARE(root->rowCount(), 1);
        QStandardItem* a = root->child(0);
        QCOMPARE(a->text(), QStringLiteral("a"));
        QCOMPARE(a->data(Qt::UserRole).toString(), QStringLiteral("a"));
        QCOMPARE(a->child(0)->text(), QStringLiteral("b"));
        QCOMPARE(a->child(0)->data(Qt::UserRole).toString(), QStringLiteral("a/b"));
        QVERIFY(probe.folderTree()->isExpanded(root->index()));
        // The root starts expanded and the folder below it closed. The check after the double
        // click further down depends on this start.
        QVERIFY(!probe.folderTree()->isExpanded(a->index()));
        QCOMPARE(probe.folderTree()->currentIndex(), root->index());

        QCOMPARE(probe.currentFolder(), QString());
        // The folder a has no size, and no time either, because no entry of its own gives one.
        QCOMPARE(probe.rows(), (QStringList{"a||폴더|", "d.txt|1.5 KB|TXT 파일|" + timeText(t)}));
        const QModelIndex aRow = rowOf(probe, "a");
        QCOMPARE(aRow.data(Qt::UserRole).toString(), QStringLiteral("a"));
        // Qt::UserRole + 1 marks folders, and Qt::UserRole + 2 holds the size in bytes, 0 for a
        // folder. The exact number is needed beside the text, since 1.5 KB is rounded and would
        // not give 1536 back in general.
        QCOMPARE(aRow.data(Qt::UserRole + 1).toBool(), true);
        QCOMPARE(aRow.data(Qt::UserRole + 2).toULongLong(), 0ull);
        const QModelIndex dRow = rowOf(probe, "d.txt");
        QCOMPARE(dRow.data(Qt::UserRole + 2).toULongLong(), 1536ull);
        QCOMPARE(probe.entryModel()->item(dRow.row(), 1)->textAlignment(), Qt::AlignRight | Qt::AlignVCenter);
        // One folder and one file; c.txt lies deeper and is not counted.
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("항목 2개"));

        // A double click on a column other than the name still opens the folder and moves the tree.
        window.activateEntry(aRow.sibling(aRow.row(), 2));
        QCOMPARE(probe.currentFolder(), QStringLiteral("a"));
        QCOMPARE(probe.rows(), QStringList{"b||폴더|"});
        QCOMPARE(probe.folderTree()->currentIndex(), a->index());
        QVERIFY(probe.folderTree()->isExpanded(a->index()));

        // The row is looked up afresh: aRow belonged to rows that the move into a has replaced, so
        // it must not be used again.
        window.activateEntry(rowOf(probe, "b"));
        QCOMPARE(probe.rows(), QStringList{"c.txt|5 B|TXT 파일|" + timeText(t)});
        QCOMPARE(rowOf(probe, "c.txt").data(Qt::UserRole).toString(), QStringLiteral("a/b/c.txt"));
    }

    void deepNamesAreIndexedWithoutAPathPerFolder() {
        MainWindow window;
        MainWindowProbe probe(window);
        // Components alternate between a and bc, 5 characters a pair with their slashes, so 50000
        // pairs make a path of 250000 characters. Storing a path for each folder would take about
        // 100000 * 125000 characters, over 12 billion.
        constexpr int kDepth = 100000;
        std::string name;
        for (int i = 0; i < kDepth; ++i) {
            name += i % 2 == 0 ? "a/" : "bc/";
        }
        // Folder paths have no slash at the end, so the last one is cut off. The last round had i
        // = 99999, an odd number, which makes the deepest folder bc.
        const std::string folder = name.substr(0, name.size() - 1);
        name += "end";
        // The deepest folder comes twice, implied by the file and as entry 1 in its own right, and
        // must be counted once.
        load(window, {kiv::any::Entry{name, 3, 0, false}, kiv::any::Entry{folder, 0, 0, true}});
        const kivrel::FolderIndex& index = probe.folderIndex();
        // One folder for each component, and the root.
        QCOMPARE(index.folderCount(), kDepth + 1);
        const int deepest = index.find(QString::fromStdString(folder));
        QVERIFY(deepest > 0);
        QCOMPARE(index.pathOf(deepest), QString::fromStdString(folder));
        QCOMPARE(index.nameOf(deepest), QStringLiteral("bc"));
        QCOMPARE(index.filesOf(deepest), QList<int>{0});
        QCOMPARE(index.dirEntryOf(deepest), 1);
        // A path whose beginning is known and whose last part is not gives -1, not the nearest
        // folder.
        QCOMPARE(index.find(QString::fromStdString(folder) + "/missing"), -1);
        // Rows for the root's folder and the folder below it, nothing deeper.
        QCOMPARE(probe.folderItems().size(), 3);
        QCOMPARE(probe.rows(), QStringList{"a||폴더|"});
    }

    void componentsAsTheListHasThem() {
        // A leading slash stays with the first component, a doubled one makes an empty name.
        const kivrel::FolderIndex index({file("/top/x", 1), file("a//b", 1), dir("")});
        // Splitting at each slash would give /top/x an empty first name. The index keeps the slash
        // with the name instead, so the folder is called /top.
        const int top = index.find("/top");
        QVERIFY(top > 0);
        QCOMPARE(index.nameOf(top), QStringLiteral("/top"));
        QCOMPARE(index.filesOf(top), QList<int>{0});
        // In a//b the folder between the slashes has an empty name. Its path is that of its
        // parent, a slash and this name, hence a/.
        const int empty = index.find("a/");
        QVERIFY(empty > 0);
        QCOMPARE(index.nameOf(empty), QString());
        QCOMPARE(index.pathOf(empty), QStringLiteral("a/"));
        QCOMPARE(index.filesOf(empty), QList<int>{1});
        QCOMPARE(index.dirEntryOf(kivrel::FolderIndex::kRoot), 2);
        QCOMPARE(index.find(QString()), kivrel::FolderIndex::kRoot);
    }

    void directoryEntryWithoutContent() {
        MainWindow window;
        MainWindowProbe probe(window);
        const std::int64_t t = 1700000000000;
        // x has an entry and no content, and still has to be listed; its time of 0 shows as
        // nothing. y has both, and shows the time of its own entry, not that of the file in it.
        load(window, {dir("x"), dir("y", t), file("y/f", 1)});
        QCOMPARE(probe.rows(), (QStringList{"x||폴더|", "y||폴더|" + timeText(t)}));
        QVERIFY(probe.folderItems().contains("x"));
        window.showFolder("x", true);
        QCOMPARE(probe.entryModel()->rowCount(), 0);
        // An empty folder can be shown like another: the list is cleared and the status counts 0.
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("항목 0개"));
    }

    void folderTimeIsThatOfTheFirstDirectoryEntry() {
        MainWindow window;
        MainWindowProbe probe(window);
        // The file comes first and makes f known without a time. The first directory entry then
        // supplies it, and the second, with another time, changes nothing.
        load(window, {file("f/1", 1), dir("f", 1700000000000), dir("f", 1600000000000)});
        QCOMPARE(probe.rows(), QStringList{"f||폴더|" + timeText(1700000000000)});
    }

    void rowOrder() {
        MainWindow window;
        MainWindowProbe probe(window);
        // The bytes C3 84 are a letter beyond ASCII in UTF-8. In byte order B (42) comes before a
        // (61), and both come before C3. The folder z exists through z/inner alone.
        load(window, {file("\xC3\x84.txt", 1), file("a.txt", 1), file("B.txt", 1), dir("a"), dir("B"),
                      file("z/inner", 1)});
        QStringList names;
        for (const QString& row : probe.rows()) {
            names.append(row.section(QLatin1Char('|'), 0, 0));
        }
        // Folders first in QString order, then files in byte order of their UTF-8 names.
        QCOMPARE(names, (QStringList{"B", "a", "z", "B.txt", "a.txt", QString::fromUtf8("\xC3\x84.txt")}));
        QStringList tree;
        // The tree has to show the folders in the same order as the list.
        for (int r = 0; r < probe.folderModel()->item(0)->rowCount(); ++r) {
            tree.append(probe.folderModel()->item(0)->child(r)->text());
        }
        QCOMPARE(tree, (QStringList{"B", "a", "z"}));
    }

    // The type is made from what follows the last dot, in capitals: archive.tar.gz gives GZ. A dot
    // at the very start begins no extension, so .profile has the same type as a name without a
    // dot.
    void fileTypes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("tar.gz") << "archive.tar.gz"
                                << "GZ 파일";
        QTest::newRow("zip") << "x.zip"
                             << "ZIP 파일";
        QTest::newRow("no dot") << "README"
                                << "파일";
        QTest::newRow("leading dot") << ".profile"
                                     << "파일";
        // A dot at the end does count, with nothing after it. The text is then an empty extension,
        // the blank and the word, so it starts with the blank.
        QTest::newRow("trailing dot") << "odd."
                                      << " 파일";
    }
    void fileTypes() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        MainWindow window;
        MainWindowProbe probe(window);
        // Kept in a variable, because file() takes a pointer to the characters and they have to
        // live through the call.
        const QByteArray utf8 = name.toUtf8();
        load(window, {file(utf8.constData(), 3)});
        QCOMPARE(probe.entryModel()->item(0, 2)->text(), type);
        QVERIFY(!probe.entryModel()->item(0, 0)->icon().isNull());
    }

    void treeClicksAndCodeDoNotShowTwice() {
        MainWindow window;
        MainWindowProbe probe(window);
        load(window, {file("a/1", 1), file("a/2", 1), file("r", 1)});
        // Counts insertions, since the rows alone would look the same after a second fill.
        QSignalSpy inserted(probe.entryModel(), &QStandardItemModel::rowsInserted);
        // The call also moves the tree's current item. That sets off the tree's own handler, which
        // must not show the folder a second time.
        window.showFolder("a", true);
        QCOMPARE(inserted.count(), 2);  // two rows, once: the tree's handler did not refill the list
        QCOMPARE(probe.folderTree()->currentIndex(), probe.folderItems().value("a")->index());

        // Choosing the root item in the tree shows the root list.
        probe.folderTree()->setCurrentIndex(probe.folderItems().value(QString())->index());
        QCOMPARE(probe.currentFolder(), QString());
        QCOMPARE(probe.rows().size(), 2);

        // A folder the index does not know: an empty list, the tree left alone.
        window.showFolder("nowhere", true);
        QCOMPARE(probe.currentFolder(), QStringLiteral("nowhere"));
        QCOMPARE(probe.entryModel()->rowCount(), 0);
        QCOMPARE(probe.folderTree()->currentIndex(), probe.folderItems().value(QString())->index());
    }

    void reopenRebuildsFromScratch() {
        MainWindow window;
        MainWindowProbe probe(window);
        load(window, {file("old/x", 1)});
        // Leaves the window in a folder that the next listing does not have. If the current folder
        // were kept, the list would come up empty.
        window.showFolder("old", true);
        load(window, {file("new/y", 1)});
        QCOMPARE(probe.currentFolder(), QString());
        QVERIFY(!probe.folderItems().contains("old"));
        // One root item, so the tree was cleared before it was filled again.
        QCOMPARE(probe.folderModel()->rowCount(), 1);
        QCOMPARE(probe.rows(), QStringList{"new||폴더|"});
    }

    void selectionSummary() {
        MainWindow window;
        MainWindowProbe probe(window);
        // The 99999 bytes of f1/in would show up in the sum if a selected folder counted what lies
        // in it.
        load(window, {dir("f1"), dir("f2"), file("f1/in", 99999), file("one.bin", 1536), file("two.bin", 7)});
        QItemSelectionModel* selection = probe.entryList()->selectionModel();
        for (const char* name : {"f1", "f2", "one.bin"}) {
            // Rows extends the selection to each cell of the row. The status has to count rows, 3
            // here, and not cells.
            selection->select(rowOf(probe, name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // Folders add nothing: 0 + 0 + 1536 bytes make 1.5 KB.
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("3개 선택됨, 1.5 KB"));
        QCOMPARE(window.selectedEntryPaths(), (QList<QString>{"f1", "f2", "one.bin"}));
        selection->clearSelection();
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("항목 4개"));
        QVERIFY(window.selectedEntryPaths().isEmpty());

        // The connection survives many folder changes and stays one.
        for (int i = 0; i < 20; ++i) {
            window.showFolder(i % 2 ? "f1" : QString(), true);
        }
        window.showFolder(QString(), true);
        // selection was fetched before the folder changes and is used again here, so refilling the
        // list must keep its model and selection model in place.
        selection->select(rowOf(probe, "two.bin"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(probe.statusLabel()->text(), QStringLiteral("1개 선택됨, 7 B"));
        QVERIFY(QObject::disconnect(selection, &QItemSelectionModel::selectionChanged, &window,
                                    &MainWindow::updateSelectionStatus));
        QVERIFY(!QObject::disconnect(selection, &QItemSelectionModel::selectionChanged, &window,
                                     &MainWindow::updateSelectionStatus));
    }

    void menusAndToolbar() {
        MainWindow window;
        QStringList menus;
        for (QAction* action : window.menuBar()->actions()) {
            QStringList items;
            for (QAction* item : action->menu()->actions()) {
                items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
                // Associations are a Windows feature: elsewhere their item says why it is off.
                const bool associations = item->text() == QStringLiteral("파일 연결...");
                // The other items are enabled although nothing is open; the commands themselves
                // answer with a message in that state.
                QCOMPARE(item->isEnabled(), !associations || kivrel::associationsAvailable());
                if (associations && !kivrel::associationsAvailable()) {
                    QCOMPARE(item->toolTip(), QStringLiteral("파일 연결은 Windows 전용 기능입니다."));
                    // A QMenu does not show tool tips unless this property is set, so without it
                    // the reason would stay hidden.
                    QVERIFY(action->menu()->toolTipsVisible());
                }
            }
            menus.append(action->text() + ": " + items.join(", "));
        }
        // Each menu has become one string with a dash for a separator, so this comparison fixes
        // the items, their order and their grouping.
        QCOMPARE(
            menus,
            (QStringList{
                "파일(&F): 열기..., 새 압축..., 설치 프로그램 만들기..., -, 파일 연결..., 환경설정..., -, "
                "종료",
                "도구(&T): 전부 풀기..., 선택한 항목 풀기..., -, 파일 추가..., 새 폴더..., 선택한 항목 삭제, "
                "이름 바꾸기, -, 악성코드 검사",
                "도움말(&H): 업데이트 확인..., 키브렌 정보...",
            }));
        QAction* open = window.menuBar()->actions()[0]->menu()->actions()[0];
        QCOMPARE(open->shortcut(), QKeySequence(QKeySequence::Open));
        auto* toolbar = window.findChild<QToolBar*>();
        QVERIFY(toolbar != nullptr);
        QCOMPARE(toolbar->windowTitle(), QStringLiteral("메인"));
        QVERIFY(!toolbar->isMovable());
        QCOMPARE(toolbar->iconSize(), QSize(26, 26));
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QStringList buttons;
        for (QAction* action : toolbar->actions()) {
            buttons.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            QVERIFY(action->isSeparator() || !action->icon().isNull());
            // The toolbar has an action of its own for opening; the menu's action is the one
            // checked for the shortcut above.
            QVERIFY(action != open);
        }
        QCOMPARE(buttons, (QStringList{"열기", "새 압축", "-", "풀기", "스캔", "-", "설치 프로그램"}));
    }

    void windowTextsAreTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("English") << "en"
                                 << "Kivrel"
                                 << "&File";
        QTest::newRow("Japanese") << "ja"
                                  << "Kivrel"
                                  << "ファイル(&F)";
    }
    void windowTextsAreTranslated() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, fileMenu);
        QTranslator translator;
        // A translation that cannot be loaded fails here, and not as Korean texts further down.
        QVERIFY(translator.load(QStringLiteral(":/i18n/kivrel_%1.qm").arg(language)));
        // Has to be installed before the window is built, because the texts are looked up during
        // its construction.
        QCoreApplication::installTranslator(&translator);
        MainWindow window;
        MainWindowProbe probe(window);
        // The window keeps the texts it was built with, so the translator is not needed for the
        // checks.
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.menuBar()->actions()[0]->text(), fileMenu);
        // Gathers texts from the status line, the list header, the menus and the toolbar, so the
        // check below reports which one was left untranslated.
        QStringList texts{probe.statusLabel()->text(), window.findChild<QToolBar*>()->windowTitle()};
        for (int c = 0; c < probe.entryModel()->columnCount(); ++c) {
            texts.append(probe.entryModel()->horizontalHeaderItem(c)->text());
        }
        for (QAction* menu : window.menuBar()->actions()) {
            texts.append(menu->text());
            for (QAction* item : menu->menu()->actions()) {
                texts.append(item->text());
            }
        }
        for (QAction* action : window.findChild<QToolBar*>()->actions()) {
            texts.append(action->text());
        }
        // The Unicode range of the Hangul syllables. A source text without a translation comes
        // back in Korean and matches.
        const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
        for (const QString& text : texts) {
            if (!text.isEmpty()) {
                QVERIFY2(!text.contains(hangul), qPrintable(text));
            }
        }
    }

    // With nothing open every archive command answers at once: it asks for an archive or a
    // selection first.
    void menuCommandsWithNothingOpen_data() {
        // Position in the menu bar, counted from 0: 1 is the second menu, which holds the archive
        // commands.
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        const QString openFirst = "먼저 압축 파일을 여세요.";
        QTest::newRow("extract all") << 1 << "전부 풀기..." << openFirst;
        // This command looks at the selection before it looks for an archive, so its answer
        // differs from the others.
        QTest::newRow("extract selected") << 1 << "선택한 항목 풀기..."
                                          << "풀 항목을 선택하세요.";
        QTest::newRow("add files") << 1 << "파일 추가..." << openFirst;
        QTest::newRow("new folder") << 1 << "새 폴더..." << openFirst;
        QTest::newRow("delete") << 1 << "선택한 항목 삭제" << openFirst;
        QTest::newRow("rename") << 1 << "이름 바꾸기" << openFirst;
        QTest::newRow("scan") << 1 << "악성코드 검사" << openFirst;
    }
    void menuCommandsWithNothingOpen() {
        QFETCH(int, menu);
        QFETCH(QString, text);
        QFETCH(QString, answer);
        MainWindow window;
        ModalAnswerer answerer;
        QString shown;
        answerer.expect(expectBox(&shown));
        // The item is found by its text and triggered as a click would do it. trigger() returns
        // after the message box has closed, so shown is filled by the end of the loop. If no item
        // has the text, shown stays empty and the comparison fails.
        for (QAction* action : window.menuBar()->actions()[menu]->menu()->actions()) {
            if (action->text() == text) {
                action->trigger();
            }
        }
        QCOMPARE(shown, answer);
        QVERIFY(answerer.unexpected.isEmpty());
    }

    void deleteAndRenameKeysOnlyInTheEntryList() {
        MainWindow window;
        MainWindowProbe probe(window);
        load(window, {file("a/x", 1), file("y", 1)});
        window.show();
        // Key presses depend on the keyboard focus, and a widget gets that in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalAnswerer answerer;
        probe.folderTree()->setFocus();
        // With the focus in the tree neither key may reach a command. No answer is queued, so a
        // box that appeared would be recorded as unexpected.
        QTest::keyClick(probe.folderTree(), Qt::Key_Delete);
        QTest::keyClick(probe.folderTree(), Qt::Key_F2);
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));

        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_F2}) {
            QString shown;
            answerer.expect(expectBox(&shown));
            // The message box of the round before took the activation, so the window has to be
            // active again before the next key is sent.
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            probe.entryList()->setFocus();
            QTest::keyClick(probe.entryList(), key);
            // The keys reach the commands, whose guard answers for this listing of no real kind.
            QCOMPARE(shown, QStringLiteral("unknown 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능)."));
        }
    }

    void aboutBox() {
        MainWindow window;
        ModalAnswerer answerer;
        QString title, text;
        // A handler of its own, since the title is wanted besides the text. Both are read before
        // the box is closed, and the captured strings are still alive because showAbout returns
        // after that.
        answerer.expect([&](QWidget* box) {
            title = box->windowTitle();
            text = static_cast<QMessageBox*>(box)->text();
            closeBox(box);
        });
        window.showAbout();
        QCOMPARE(title, QStringLiteral("키브렌 정보"));
        QCOMPARE(text,
                 QStringLiteral("<b>키브렌 Kivrel</b> v1.0.8<br><br>고속 병렬 압축 프로그램<br>"
                                "지원: kiv, zip, 7z, rar, alz, tar, gz, iso 등<br><br>"
                                "오픈소스 구성요소: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, "
                                "libsodium, xxHash, Tabler Icons(MIT)"));
    }

    void notifyNeedsTheSetting() {
        MainWindow window;
        MainWindowProbe probe(window);
        // init() has cleared the settings, so no value is stored: the notice counts as switched
        // off, just as with a stored false.
        window.notify("done");
        QVERIFY(probe.tray() == nullptr);
        kivrel::appSettings().setValue(kivrel::settings_key::notifyDone, false);
        window.notify("done");
        QVERIFY(probe.tray() == nullptr);
        kivrel::appSettings().setValue(kivrel::settings_key::notifyDone, true);
        // The tray icon is made at the first notice that is allowed and then kept: the second call
        // has to find the same one.
        window.notify("done");
        QSystemTrayIcon* tray = probe.tray();
        QVERIFY(tray != nullptr);
        QCOMPARE(tray->toolTip(), QStringLiteral("키브렌"));
        window.notify("again");
        QCOMPARE(probe.tray(), tray);
        // Looks through the window's children as well, so a second icon would be found even if the
        // window no longer pointed to it.
        QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);
    }

    void destructionRemovesThePrivateRootAndOurDragFolders() {
        QTemporaryDir outside;
        const QString ours = QDir(outside.path()).filePath("kivrel-dnd-1-1");
        // Both folders lie in the same place and both go into the window's list below; the name is
        // what sets them apart. Being listed is therefore not enough for a folder to be deleted.
        const QString foreign = QDir(outside.path()).filePath("keep-me");
        QVERIFY(QDir().mkpath(ours + "/sub") && QDir().mkpath(foreign));
        // Declared outside the block, because the checks come after the window has been destroyed
        // at its end.
        QString root;
        {
            MainWindow window;
            MainWindowProbe probe(window);
            root = kivrel::privateTempRoot();
            QVERIFY(!root.isEmpty());
            // A nested folder with a file in it, so that removing the root has to work through a
            // tree that is not empty.
            QVERIFY(QDir().mkpath(kivrel::privateTempPath("kivrel-view-1") + "/deep"));
            QFile leftover(kivrel::privateTempPath("kivrel-view-1") + "/deep/file.txt");
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("x");
            // Closed before the window's destructor runs, as Windows generally refuses to delete a
            // file that is still open.
            leftover.close();
            probe.dragTempDirs() << ours << foreign;
        }
        QVERIFY(!QFileInfo::exists(root));
        QVERIFY(!QFileInfo::exists(ours));
        QVERIFY(QFileInfo::exists(foreign));
        // A window that never made anything removes nothing and does not fail.
        { MainWindow window; }
    }

  private:
    // A member, so that it is in place before init() first clears the settings and stays until the
    // last test has ended.
    TestSettings testSettings;
};

// The widgets and the tray icon need a QApplication, which this macro creates before the test
// object.
QTEST_MAIN(WindowIndexTest)
#include "window_index_test.moc"
