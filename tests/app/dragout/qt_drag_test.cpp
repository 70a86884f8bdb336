// The data of Qt's own drag, checked as a drop target reads it: the file list, the files behind it,
// and nothing extracted before the list is asked for.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include "dragout/drag_fixture.h"
#include "dragout/drag_out.h"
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

// A drop target of our own: takes a copy and reads the file list as a file manager would.
class DropBox : public QWidget {
  public:
    DropBox() {
        setAcceptDrops(true);
        setGeometry(0, 0, 200, 200);
    }
    QList<QUrl> dropped;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

// Moves the mouse over the box and lets its button go, once the drag's loop runs.
void dropOnto(DropBox& box) {
    QTimer::singleShot(0, &box, [&box] {
        QWindow* window = box.windowHandle();
        const QPointF centre(100, 100);
        QMouseEvent move(QEvent::MouseMove, centre, box.mapToGlobal(centre), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, box.mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    });
}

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

    // A whole drag: dropped on a target that reads the list, the copy logged as a completed one.
    void dropsOnATarget() {
        Drag drag;
        DropBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString log = QDir::temp().filePath(QStringLiteral("kv-dragout.log"));
        QFile::remove(log);
        qputenv("KIVREL_DND_LOG", "1");
        dropOnto(box);
        const bool dropped = kivrel::dragout::startDragOut(drag.archive.path, {}, drag.archive.entries,
                                                           {"src/top.bin"}, dragfixture::qpath(drag.folder));
        qunsetenv("KIVREL_DND_LOG");
        QVERIFY(dropped);
        QCOMPARE(box.dropped, QList<QUrl>{drag.url("src/top.bin")});
        QCOMPARE(kiv::test::readFile(drag.folder / "src/top.bin"), dragfixture::contentOf("src/top.bin"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("DoDragDrop hr=0x40100 effect=1 items=1\n"));
        file.close();
        QFile::remove(log);
    }

    void unsafeItemsGiveNoFiles() {
        Drag drag;
        kiv::test::writeFile(drag.temp / "outside.txt", std::string("secret"));
        std::vector<kivrel::dragout::DragItem> items = {{u"outside.txt", {"../outside.txt", 6, 0, false}}};
        DragFileList data(drag.archive.path, {}, std::move(items), dragfixture::qpath(drag.folder));
        QVERIFY(data.urls().isEmpty());
    }
};

int main(int argc, char** argv) {
    // Qt's offscreen platform ends every drag at once; the minimal one runs Qt's own drag loop.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    QtDragTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "qt_drag_test.moc"
