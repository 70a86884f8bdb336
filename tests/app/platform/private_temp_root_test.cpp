// The process's private temporary root: a new folder under a random name below the system's
// temporary folder, open to the current user alone, never an existing folder or link, and gone
// after removal (the next use makes a new one under a new name).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "platform/private_folder.h"
#include "platform/private_temp_root.h"

#ifdef _WIN32
// Makes QFileInfo::permissions read the access list.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

QFileDevice::Permissions permissionsOf(const QString& path) {
#ifdef _WIN32
    ++qt_ntfs_permission_lookup;
#endif
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
#ifdef _WIN32
    --qt_ntfs_permission_lookup;
#endif
    return permissions;
}

}  // namespace

class PrivateTempRootTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { kivrel::removePrivateTempRoot(); }

    void freshRandomFolderForTheUserAlone() {
        const QString root = kivrel::privateTempRoot();
        QVERIFY(!root.isEmpty());
        const QFileInfo info(root);
        QVERIFY(info.isDir());
        QVERIFY(!info.isSymLink());
        QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY2(QRegularExpression("^kivrel-[a-z0-9]{16}$").match(info.fileName()).hasMatch(),
                 qPrintable(info.fileName()));
        QVERIFY(!info.fileName().contains(QString::number(QCoreApplication::applicationPid())));
        const QFileDevice::Permissions permissions = permissionsOf(root);
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(permissions & QFileDevice::WriteOwner);
        QCOMPARE(permissions & kOthers, QFileDevice::Permissions());

        // One root per process: asked again, the same folder.
        QCOMPARE(kivrel::privateTempRoot(), root);
        QCOMPARE(kivrel::privateTempPath("kivrel-view-1"), QDir(root).filePath("kivrel-view-1"));
    }

    void removalTakesEverythingAndTheNextRootIsNew() {
        QSet<QString> seen;
        for (int i = 0; i < 4; ++i) {
            const QString root = kivrel::privateTempRoot();
            QVERIFY(!seen.contains(root));
            seen.insert(root);
            const QString deep = kivrel::privateTempPath("kivrel-dnd-1-1/a/b");
            QVERIFY(QDir().mkpath(deep));
            QFile file(deep + "/file.bin");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
            file.close();
            kivrel::removePrivateTempRoot();
            QVERIFY(!QFileInfo::exists(root));
        }
        kivrel::removePrivateTempRoot();  // nothing to remove: no failure
    }

    void aVanishedRootIsMadeAgain() {
        const QString root = kivrel::privateTempRoot();
        QVERIFY(QDir(root).removeRecursively());
        const QString again = kivrel::privateTempRoot();
        QVERIFY(!again.isEmpty());
        QVERIFY(again != root);
        QVERIFY(QFileInfo(again).isDir());
    }

    void existingThingsAreNeverTaken() {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath("taken");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(!kivrel::createPrivateFolder(folder));
        const QString file = QDir(dir.path()).filePath("file");
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!kivrel::createPrivateFolder(file));
#ifndef _WIN32
        // A planted link to a folder of the planter's choosing is not followed.
        const QString link = QDir(dir.path()).filePath("link");
        QVERIFY(QFile::link(folder, link));
        QVERIFY(!kivrel::createPrivateFolder(link));
        QVERIFY(QFileInfo(link).isSymLink());
#endif
        const QString fresh = QDir(dir.path()).filePath("fresh");
        QVERIFY(kivrel::createPrivateFolder(fresh));
        QCOMPARE(permissionsOf(fresh) & kOthers, QFileDevice::Permissions());
    }
};

QTEST_MAIN(PrivateTempRootTest)
#include "private_temp_root_test.moc"
