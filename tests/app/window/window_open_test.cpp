// Opening real archives of every kind into the window: the index and list they give, the password
// loop, the messages of failures and the guard of the editing commands.

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "any/create.h"
#include "common/paths.h"
#include "platform/native_path.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "support/files.h"
#include "window/archive_fixtures.h"
#include "window/format_size.h"

#include <zlib.h>

using fixtures::Kind;
using kivrel::platform::nativePath;

// The data tables below store Kind in their columns, and Qt Test handles such values through the
// meta-type system.
Q_DECLARE_METATYPE(Kind)

namespace {

void putLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(char((value >> (8 * i)) & 0xFF));
    }
}

// A zip of one stored file under this name: local header, data, central directory, end record.
std::string storedZip(const std::string& name, const std::string& data) {
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    std::string zip;
    putLittle(zip, 0x04034b50, 4);
    putLittle(zip, 20, 2);  // version needed
    putLittle(zip, 0, 2);   // flags
    putLittle(zip, 0, 2);   // stored
    putLittle(zip, 0, 4);   // time and date
    putLittle(zip, crc, 4);
    putLittle(zip, data.size(), 4);
    putLittle(zip, data.size(), 4);
    putLittle(zip, name.size(), 2);
    putLittle(zip, 0, 2);
    zip += name + data;
    const std::size_t central = zip.size();
    putLittle(zip, 0x02014b50, 4);
    putLittle(zip, 20, 2);  // made by
    putLittle(zip, 20, 2);
    putLittle(zip, 0, 2);
    putLittle(zip, 0, 2);
    putLittle(zip, 0, 4);
    putLittle(zip, crc, 4);
    putLittle(zip, data.size(), 4);
    putLittle(zip, data.size(), 4);
    putLittle(zip, name.size(), 2);
    putLittle(zip, 0, 2);  // extra
    putLittle(zip, 0, 2);  // comment
    putLittle(zip, 0, 2);  // disk
    putLittle(zip, 0, 2);  // internal attributes
    putLittle(zip, 0, 4);  // external attributes
    putLittle(zip, 0, 4);  // local header offset
    zip += name;
    const std::size_t centralSize = zip.size() - central;
    putLittle(zip, 0x06054b50, 4);
    putLittle(zip, 0, 4);
    putLittle(zip, 1, 2);
    putLittle(zip, 1, 2);
    putLittle(zip, centralSize, 4);
    putLittle(zip, central, 4);
    putLittle(zip, 0, 2);
    return zip;
}

// The total length of the paths the folder tree's rows hold.
qsizetype treePathChars(QStandardItemModel* model) {
    qsizetype total = 0;
    QList<QStandardItem*> pending{model->invisibleRootItem()};
    while (!pending.isEmpty()) {
        QStandardItem* item = pending.takeLast();
        total += item->data(Qt::UserRole).toString().size();
        for (int row = 0; row < item->rowCount(); ++row) {
            pending.append(item->child(row));
        }
    }
    return total;
}

}  // namespace

class WindowOpenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
#ifndef _WIN32
        // A failure in initTestCase stops the remaining tests. Outside Windows a missing engine
        // therefore fails the run instead of turning the engine rows into quiet skips.
        QVERIFY2(fixtures::engineLoads(), "the 7-Zip engine must load natively");
#endif
    }

    void everyKindOpens_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("kiv") << Kind::Kiv << "kiv"
                             << "" << false << false;
        QTest::newRow("kiv encrypted, names visible") << Kind::Kiv << "kiv"
                                                      << "pw" << false << true;
        QTest::newRow("kiv hidden names") << Kind::KivHidden << "kiv"
                                          << "pw" << true << true;
        QTest::newRow("zip") << Kind::Zip << "zip"
                             << "" << false << false;
        QTest::newRow("7z") << Kind::SevenZip << "7z"
                            << "" << false << false;
        QTest::newRow("7z hidden names") << Kind::SevenZipHidden << "7z"
                                         << "pw" << true << true;
        QTest::newRow("tar") << Kind::Tar << "tar"
                             << "" << false << false;
        QTest::newRow("alz") << Kind::Alz << "alz"
                             << "" << false << false;
        QTest::newRow("rar") << Kind::Rar << "rar"
                             << "" << false << false;
    }
    void everyKindOpens() {
        QFETCH(Kind, kind);
        QFETCH(QString, format);
        QFETCH(QString, password);
        QFETCH(bool, asks);
        QFETCH(bool, encrypted);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        const QString path = fixtures::writeArchive(nativePath(dir.path()), kind, password.toStdString());

        MainWindow window;
        MainWindowProbe probe(window);
        ModalAnswerer answerer;
        if (asks) {
            answerer.expect(answerPassword(password));
        }
        window.openArchive(path);
        VERIFY_ALL_ANSWERED(answerer);

        QCOMPARE(probe.archivePath(), path);
        QCOMPARE(probe.password(), asks ? password : QString());
        QCOMPARE(QString::fromLatin1(kiv::any::formatName(probe.summary().format)), format);
        QCOMPARE(probe.summary().encrypted, encrypted);
        const QString name = QFileInfo(path).fileName();
        QCOMPARE(window.windowTitle(), name + " - 키브렌");
        const QString size = kivrel::formatSize(probe.summary().totalSize);
        QCOMPARE(probe.infoLabel()->text(), QStringLiteral("%1 | 항목 %2개 | 원본 %3%4")
                                                .arg(format)
                                                .arg(probe.entries().size())
                                                .arg(size, encrypted ? " | 암호화됨" : ""));
        QCOMPARE(probe.currentPage(), probe.splitterPage());
        QCOMPARE(probe.folderModel()->item(0)->text(), name);

        // Every kind lists the same tree, whatever it records for its folders.
        QCOMPARE(probe.childFolders().value(QString()), QList<QString>{"docs"});
        QCOMPARE(probe.childFolders().value("docs"), QList<QString>{"docs/sub"});
        const QStringList root = probe.rows();
        QCOMPARE(root.size(), 2);
        QVERIFY2(root[0].startsWith("docs||폴더|"), qPrintable(root[0]));
        QVERIFY2(root[1].startsWith("top.bin|10 B|BIN 파일|"), qPrintable(root[1]));
        window.showFolder("docs", true);
        const QStringList docs = probe.rows();
        QCOMPARE(docs.size(), 2);
        QVERIFY2(docs[0].startsWith("sub||폴더|"), qPrintable(docs[0]));
        QVERIFY2(docs[1].startsWith("a.txt|1.5 KB|TXT 파일|2"), qPrintable(docs[1]));
    }

    void zipSummaryLine() {
        SKIP_WITHOUT_ENGINE(Kind::Zip);
        QTemporaryDir dir;
        const std::filesystem::path tree = nativePath(dir.path()) / "tree";
        // The three sizes add up to 1000 + 500 + 36 = 1536 bytes, which is exactly 1.5 * 1024 and
        // so gives "1.5 KB" in the summary.
        kiv::test::writeFile(tree / "a", kiv::test::textBytes(1000));
        kiv::test::writeFile(tree / "b", kiv::test::textBytes(500));
        kiv::test::writeFile(tree / "c", kiv::test::textBytes(36));
        // The files are passed one by one, not as their folder, and the summary is expected to
        // count 3 items.
        kiv::any::create(nativePath(dir.path()) / "three.zip", {tree / "a", tree / "b", tree / "c"}, {}, {});
        MainWindow window;
        MainWindowProbe probe(window);
        window.openArchive(fixtures::qpath(nativePath(dir.path()) / "three.zip"));
        QCOMPARE(probe.infoLabel()->text(), QStringLiteral("zip | 항목 3개 | 원본 1.5 KB"));
    }

    void passwordLoop() {
        QTemporaryDir dir;
        const QString hidden = fixtures::writeArchive(nativePath(dir.path()), Kind::KivHidden, "right");
        MainWindow window;
        MainWindowProbe probe(window);
        ModalAnswerer answerer;

        // Cancelling the first prompt keeps the start page and shows nothing.
        QString label;
        answerer.expect(cancelInput(&label));
        window.openArchive(hidden);
        QCOMPARE(label, QStringLiteral("이 아카이브는 암호로 보호되어 있습니다:"));
        QVERIFY(probe.archivePath().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("키브렌"));
        QVERIFY(probe.currentPage() != probe.splitterPage());

        // Wrong, empty, then right: the prompt comes back until the archive opens.
        answerer.expect(answerPassword("wrong"));
        answerer.expect(answerPassword(""));
        answerer.expect(answerPassword("right"));
        window.openArchive(hidden);
        QVERIFY(answerer.allAnswered());
        QCOMPARE(probe.archivePath(), hidden);
        QCOMPARE(probe.password(), QStringLiteral("right"));

        // The same archive again: no question.
        window.openArchive(hidden);
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
        QCOMPARE(probe.password(), QStringLiteral("right"));

        // Another encrypted archive asks again even with the same password; a cancel at the second
        // prompt keeps the archive that was open, with its state.
        QTemporaryDir other;
        const QString second = fixtures::writeArchive(nativePath(other.path()), Kind::KivHidden, "right");
        answerer.expect(answerPassword("wrong"));
        answerer.expect(cancelInput());
        window.openArchive(second);
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(probe.archivePath(), hidden);
        QCOMPARE(window.windowTitle(), QFileInfo(hidden).fileName() + " - 키브렌");
        QCOMPARE(probe.password(), QStringLiteral("right"));

        answerer.expect(answerPassword("right"));
        window.openArchive(second);
        QCOMPARE(probe.archivePath(), second);
    }

    void failuresShowTheCoreMessage() {
        QTemporaryDir dir;
        const std::filesystem::path junk = nativePath(dir.path()) / "notes.txt";
        kiv::test::writeFile(junk, std::string("plain text, no archive"));
        const QString plain = fixtures::writeArchive(nativePath(dir.path()), Kind::Kiv);

        MainWindow window;
        MainWindowProbe probe(window);
        window.openArchive(plain);
        ModalAnswerer answerer;
        QString text, title;
        answerer.expect([&](QWidget* box) {
            title = box->windowTitle();
            QCOMPARE(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
            text = boxText(box);
            closeBox(box);
        });
        window.openArchive(fixtures::qpath(junk));
        QCOMPARE(title, QStringLiteral("키브렌"));
        // The core names the file with '/'; it is shown with the system's separators.
        QCOMPARE(text, "열 수 없습니다:\nunknown or unsupported archive format: " +
                           QDir::toNativeSeparators(QString::fromStdString(kiv::toUtf8Generic(junk))));
        QCOMPARE(probe.archivePath(), plain);

        answerer.expect(expectBox(&text));
        window.openArchive(fixtures::qpath(nativePath(dir.path()) / "missing.kiv"));
        QVERIFY2(text.startsWith("열 수 없습니다:\ncannot open: "), qPrintable(text));
        QCOMPARE(probe.archivePath(), plain);
    }

    void aNameWithPasswordInItAsksForNone() {
        // Only the kind of the core's error makes a password prompt, never its words.
        QTemporaryDir dir;
        const std::filesystem::path junk = nativePath(dir.path()) / "password required.kiv";
        kiv::test::writeFile(junk, std::string("plain text, no archive"));
        MainWindow window;
        ModalAnswerer answerer;
        bool prompted = false;
        QString text;
        answerer.expect(expectBoxNotPrompt(&text, &prompted));
        window.openArchive(fixtures::qpath(junk));
        QVERIFY(!prompted);
        QVERIFY2(text.startsWith("열 수 없습니다:\nunknown or unsupported archive format: "),
                 qPrintable(text));
    }

    void aVeryDeepEntryOpens() {
        SKIP_WITHOUT_ENGINE(Kind::Zip);
        // One file 32,000 folders down: indexed without recursion, and without a path per folder.
        constexpr int kDepth = 32000;
        std::string name;
        for (int i = 0; i < kDepth; ++i) {
            name += "d/";
        }
        name += "f.txt";
        QTemporaryDir dir;
        const std::filesystem::path zip = nativePath(dir.path()) / "deep.zip";
        kiv::test::writeFile(zip, storedZip(name, "deep"));

        MainWindow window;
        MainWindowProbe probe(window);
        ModalAnswerer answerer;
        window.openArchive(fixtures::qpath(zip));
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
        QCOMPARE(probe.archivePath(), fixtures::qpath(zip));
        QCOMPARE(probe.folderIndex().folderCount(), kDepth + 1);
        QCOMPARE(probe.rows(), QStringList{"d||폴더|"});
        QVERIFY2(treePathChars(probe.folderModel()) < 100, "the tree holds rows for the folders shown only");

        // Down to the file: its folder is found and listed, the tree makes the rows above it.
        const QString folder = QString::fromStdString(name.substr(0, name.size() - 6));
        window.showFolder(folder, false);
        QCOMPARE(probe.rows().size(), 1);
        QVERIFY(probe.rows().front().startsWith("f.txt|4 B|"));
    }

    void ensureEditablePerKind_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");  // empty: editable
        QTest::newRow("kiv") << Kind::Kiv << "";
        QTest::newRow("zip") << Kind::Zip << "";
        QTest::newRow("7z") << Kind::SevenZip << "";
        QTest::newRow("tar") << Kind::Tar << "tar 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).";
        QTest::newRow("alz") << Kind::Alz << "alz 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).";
        QTest::newRow("rar") << Kind::Rar << "rar 포맷은 수정할 수 없습니다 (kiv/zip/7z만 가능).";
    }
    void ensureEditablePerKind() {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        SKIP_WITHOUT_ENGINE(kind);
        QTemporaryDir dir;
        MainWindow window;
        window.openArchive(fixtures::writeArchive(nativePath(dir.path()), kind));
        ModalAnswerer answerer;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        if (!message.isEmpty()) {
            answerer.expect([&](QWidget* box) {
                icon = static_cast<QMessageBox*>(box)->icon();
                text = boxText(box);
                closeBox(box);
            });
        }
        QCOMPARE(window.ensureEditable(), message.isEmpty());
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(text, message);
        if (!message.isEmpty()) {
            QCOMPARE(icon, QMessageBox::Information);
        }
    }

    // With no archive open the command is refused as well, but with a request to open one first
    // instead of a message about the format.
    void ensureEditableWithNothingOpen() {
        MainWindow window;
        ModalAnswerer answerer;
        QString text;
        answerer.expect(expectBox(&text));
        QVERIFY(!window.ensureEditable());
        QCOMPARE(text, QStringLiteral("먼저 압축 파일을 여세요."));
    }

  private:
    // A member and not a local, so it exists before the first test runs and outlasts every window
    // the tests create.
    TestSettings testSettings;
};

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(WindowOpenTest)
#include "window_open_test.moc"
