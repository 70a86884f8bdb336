// The data of Qt's own drag, checked as a drop target reads it: the file list, the files behind it,
// and nothing extracted before the list is asked for.
#include <QUrl>
#include <QtTest>

#include "dragout/drag_fixture.h"
#include "dragout/qt_drag.h"
#include "support/files.h"
#include "support/temp_dir.h"

using kivrel::dragout::DragFileList;

namespace {

struct Drag {
    kiv::test::TempDir temp;
    dragfixture::Archive archive;
    std::filesystem::path folder = temp / "drag";

    explicit Drag(const std::string& password = "")
        : archive(dragfixture::write(temp.path(), "plain.kiv", password)) {}

    std::unique_ptr<DragFileList> data(const QStringList& selected, const QString& password = {}) const {
        return std::make_unique<DragFileList>(archive.path, password,
                                              kivrel::dragout::buildDragItems(archive.entries, selected),
                                              dragfixture::qpath(folder));
    }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(dragfixture::qpath(folder / name)); }
};

bool emptyFolder(const std::filesystem::path& folder) {
    return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
}

}  // namespace

class QtDragTest : public QObject {
    Q_OBJECT

  private slots:
    void offersAFileList() {
        Drag drag;
        const auto data = drag.data({"readme.txt", "src/docs"});
        QCOMPARE(data->formats(), QStringList{"text/uri-list"});
        QVERIFY(data->hasUrls());
        QCOMPARE(data->dataRequests(), 0ul);
        QVERIFY(emptyFolder(drag.folder));
    }

    void extractsWhenTheListIsAskedFor() {
        Drag drag;
        const auto data = drag.data({"readme.txt", "src/docs"});
        // In the order of the drag's items: docs sorts before readme.txt.
        const QList<QUrl> expected = {drag.url("src/docs"), drag.url("readme.txt")};
        QCOMPARE(data->urls(), expected);
        for (const char* name : {"readme.txt", "src/docs/a.txt", "src/docs/img/b.png"}) {
            QCOMPARE(kiv::test::readFile(drag.folder / name), dragfixture::contentOf(name));
        }
        QVERIFY(!std::filesystem::exists(drag.folder / "src" / "top.bin"));
        QCOMPARE(data->data("text/uri-list"),
                 drag.url("src/docs").toEncoded() + "\r\n" + drag.url("readme.txt").toEncoded() + "\r\n");
        QCOMPARE(data->dataRequests(), 2ul);
    }

    void folderWithoutEntryOfItsOwn() {
        Drag drag;
        // Only the files below src/docs, not src/docs itself: the top of the drag is still docs.
        std::vector<kiv::any::Entry> files;
        for (const kiv::any::Entry& entry : drag.archive.entries) {
            if (!entry.isDir) {
                files.push_back(entry);
            }
        }
        DragFileList data(drag.archive.path, {}, kivrel::dragout::buildDragItems(files, {"src/docs"}),
                          dragfixture::qpath(drag.folder));
        QCOMPARE(data.urls(), QList<QUrl>{drag.url("src/docs")});
        QCOMPARE(kiv::test::readFile(drag.folder / "src/docs/img/b.png"),
                 dragfixture::contentOf("src/docs/img/b.png"));
    }

    void wrongPasswordGivesNoFiles_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong") << QString("wrong");
        QTest::newRow("none") << QString();
    }
    void wrongPasswordGivesNoFiles() {
        QFETCH(QString, password);
        Drag drag("pw");
        const auto data = drag.data({"readme.txt"}, password);
        QVERIFY(data->urls().isEmpty());
        QVERIFY(data->data("text/uri-list").isEmpty());
        QCOMPARE(data->dataRequests(), 2ul);
        const auto right = drag.data({"readme.txt"}, "pw");
        QCOMPARE(right->urls(), QList<QUrl>{drag.url("readme.txt")});
    }

    void unsafeItemsGiveNoFiles() {
        Drag drag;
        kiv::test::writeFile(drag.temp / "outside.txt", std::string("secret"));
        std::vector<kivrel::dragout::DragItem> items = {{u"outside.txt", {"../outside.txt", 6, 0, false}}};
        DragFileList data(drag.archive.path, {}, std::move(items), dragfixture::qpath(drag.folder));
        QVERIFY(data.urls().isEmpty());
    }
};

QTEST_MAIN(QtDragTest)
#include "qt_drag_test.moc"
