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
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <vector>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Every entry of the folder's access list lets the current user in (or the system itself, which
// Wine lists for every file); nothing inherited from the temporary folder lets anyone else in.
bool onlyTheUserMayEnter(const QString& path) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    DWORD length = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &length);
    std::vector<unsigned char> user(length);
    const bool haveUser = length > 0 && GetTokenInformation(token, TokenUser, user.data(), length, &length);
    CloseHandle(token);
    if (!haveUser) {
        return false;
    }
    const PSID userSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (GetNamedSecurityInfoW(native.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool only = dacl != nullptr && dacl->AceCount > 0;
    for (DWORD i = 0; only && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        only = GetAce(dacl, i, &ace) && static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE;
        if (only) {
            const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
            only = EqualSid(sid, userSid) || IsWellKnownSid(sid, WinLocalSystemSid);
        }
    }
    LocalFree(descriptor);
    return only;
}

#else

bool onlyTheUserMayEnter(const QString& path) {
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(path);
    const QFileDevice::Permissions permissions = info.permissions();
    return info.ownerId() == ::getuid() && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner) && (permissions & others) == 0;
}

#endif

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
        QVERIFY(onlyTheUserMayEnter(root));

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
        QVERIFY(onlyTheUserMayEnter(fresh));
    }
};

QTEST_MAIN(PrivateTempRootTest)
#include "private_temp_root_test.moc"
