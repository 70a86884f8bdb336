// File associations and Explorer verbs: the keys and values written and removed, read back from the
// registry (under Wine) or its stand-in (natively); the extension library and its registration.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "associations/associations.h"
#include "platform/registry_key.h"
#include "registry_tree.h"

#ifdef _WIN32
#include "tests/shell-ext/shell_notifications.h"
#endif

using namespace kivrel;
using namespace kivrel::test;

namespace {

// Relative to HKEY_CURRENT_USER, with %1 standing for the extension without its dot. Explorer lets
// the choice recorded here outrank the default below Classes, so making the program the default
// also means clearing it.
const QString kUserChoice =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.%1\\UserChoice");

QString program() {
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

// Both paths are quoted so that spaces do not split them into several arguments. The "%1" has to
// reach the registry literally, for Explorer to fill in, so the text is joined with + and not
// built with arg(). For --quick-kiv the result is "<program>" --quick-kiv "%1".
QString verbCommand(const QString& option) {
    return QLatin1Char('"') + program() + QStringLiteral("\" ") + option + QStringLiteral(" \"%1\"");
}

// The number after the comma is the index of the icon inside the program file.
QString programIcon() {
    return QLatin1Char('"') + program() + QStringLiteral("\",0");
}

// Leaves no trace of earlier cases: every ProgID and extension key the cases touch, and the verbs.
void clearClasses() {
    // exe and txt are not associable, but one test passes them in, so their keys are cleared as
    // well. Whole extension keys go here, whereas unregisterAssociations() leaves them in place.
    for (const QString& ext :
         associableExtensions() + QStringList{QStringLiteral("exe"), QStringLiteral("txt")}) {
        removeClassesKey(QStringLiteral("Kivrel.") + ext);
        removeClassesKey(QLatin1Char('.') + ext);
    }
    // The ProgID that an empty extension would produce.
    removeClassesKey(QStringLiteral("Kivrel."));
    for (const QString& base : {QStringLiteral("*"), QStringLiteral("Directory")}) {
        for (const QString& verb : {QStringLiteral("Kivrel.Compress"), QStringLiteral("Kivrel.QuickKiv"),
                                    QStringLiteral("Kivrel.QuickZip")})
            removeClassesKey(base + QStringLiteral("\\shell\\") + verb);
    }
}

// Records a choice for another program, so that a test can tell whether registering cleared it or
// left it alone.
void seedUserChoice(const QString& ext) {
    platform::RegistryKey(QStringLiteral("HKEY_CURRENT_USER\\") + kUserChoice.arg(ext))
        .setString(QStringLiteral("ProgId"), QStringLiteral("Other.Program"));
}

// Looks for the ProgId value and not for the key, as the value is what holds the choice.
bool userChoiceExists(const QString& ext) {
    const platform::RegistryKey key(QStringLiteral("HKEY_CURRENT_USER\\") + kUserChoice.arg(ext));
    return key.contains(QStringLiteral("ProgId"));
}

// Checks three verbs below each of two bases, six keys in all. With `present` false only their
// absence is checked, as there are no values to read. A failed comparison leaves this helper and
// marks the test as failed, but the calling test goes on.
void verifyItemVerbs(bool present) {
    struct Row {
        const char* key;
        const char* label;
        const char* option;
    };
    const Row rows[] = {{"Kivrel.Compress", "키브렌으로 압축하기...", "--compress"},
                        {"Kivrel.QuickKiv", "kiv로 바로 압축", "--quick-kiv"},
                        {"Kivrel.QuickZip", "zip으로 바로 압축", "--quick-zip"}};
    for (const QString& base : {QStringLiteral("*"), QStringLiteral("Directory")}) {
        for (const Row& row : rows) {
            const QString key = base + QStringLiteral("\\shell\\") + QString::fromUtf8(row.key);
            QCOMPARE(classesKeyExists(key), present);
            if (!present)
                continue;
            QCOMPARE(classesValue(key), QString::fromUtf8(row.label));
            QCOMPARE(classesValue(key, QStringLiteral("Icon")), programIcon());
            // "Player" lets Explorer offer the verb for any number of selected items.
            QCOMPARE(classesValue(key, QStringLiteral("MultiSelectModel")), QStringLiteral("Player"));
            QCOMPARE(classesValue(key + QStringLiteral("\\command")),
                     verbCommand(QString::fromUtf8(row.option)));
        }
    }
}

// Files beside the test program, where the program looks for the extension library; removed again.
class ProgramFolderFiles {
  public:
    // A destructor, so that the files also go when a failing check returns early from the test.
    ~ProgramFolderFiles() {
        for (const QString& path : made_)
            QFile::remove(path);
    }
    // Makes an empty file, or a copy of `copyOf` when one is given. Returns the full path, or an
    // empty string on failure. Only a file that was really made is noted for removal.
    QString add(const QString& name, const QString& copyOf = {}) {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        // QFile::copy() does not overwrite, so a file left by an earlier run would make it fail.
        QFile::remove(path);
        if (copyOf.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return {};
        } else if (!QFile::copy(copyOf, path)) {
            return {};
        }
        made_ << path;
        return path;
    }

  private:
    QStringList made_;
};

}  // namespace

class AssociationsTest : public QObject {
    Q_OBJECT

  private slots:
    // Covers the keys below Classes only. The user choices lie elsewhere in the registry, so the
    // tests that seed one have to see to its removal themselves.
    void init() { clearClasses(); }
    void cleanupTestCase() { clearClasses(); }

    void theThirteenExtensions() {
        QCOMPARE(associableExtensions(), (QStringList{"kiv", "zip", "7z", "rar", "tar", "gz", "bz2", "xz",
                                                      "iso", "cab", "wim", "001", "alz"}));
    }

    void registeringWritesTheProgIdAndItsVerbs() {
        // Seeded so that the check for its absence further down proves a removal and not merely
        // that nothing was there.
        seedUserChoice(QStringLiteral("zip"));
        registerAssociations({QStringLiteral("zip")}, true);

        QCOMPARE(classesValue(QStringLiteral("Kivrel.zip")), QStringLiteral("ZIP 압축 파일 (키브렌)"));
        const QString icon = classesValue(QStringLiteral("Kivrel.zip\\DefaultIcon"));
        // Only the end is compared, as the folder depends on where the test runs. The value is a
        // bare path without quotes or icon index, which is why it can go straight into the
        // exists() check below.
        QVERIFY2(icon.endsWith(QStringLiteral("zip-g3.ico")), qPrintable(icon));
        QVERIFY(QFileInfo::exists(icon));
        // The open command passes the file alone, with no option before it.
        QCOMPARE(classesValue(QStringLiteral("Kivrel.zip\\shell\\open\\command")),
                 QLatin1Char('"') + program() + QStringLiteral("\" \"%1\""));
        const struct {
            const char* key;
            const char* label;
            const char* option;
        } verbs[] = {{"Kivrel.ExtractHere", "여기에 압축 풀기 (키브렌)", "--extract-here"},
                     {"Kivrel.ExtractTo", "폴더를 만들어 압축 풀기 (키브렌)", "--extract-to-folder"}};
        for (const auto& verb : verbs) {
            const QString key = QStringLiteral("Kivrel.zip\\shell\\") + QString::fromUtf8(verb.key);
            QCOMPARE(classesValue(key), QString::fromUtf8(verb.label));
            QCOMPARE(classesValue(key, QStringLiteral("Icon")), programIcon());
            QCOMPARE(classesValue(key, QStringLiteral("MultiSelectModel")), QStringLiteral("Player"));
            QCOMPARE(classesValue(key + QStringLiteral("\\command")),
                     verbCommand(QString::fromUtf8(verb.option)));
        }
        QCOMPARE(classesValue(QStringLiteral(".zip\\OpenWithProgids"), QStringLiteral("Kivrel.zip")),
                 QString());
        QCOMPARE(classesValue(QStringLiteral(".zip")), QStringLiteral("Kivrel.zip"));
        QVERIFY(!userChoiceExists(QStringLiteral("zip")));
        verifyItemVerbs(true);
        // The ProgID holds exactly this: no other key or value.
        QCOMPARE(treeBelow(kClasses + QStringLiteral("\\Kivrel.zip")).size(), 1 + 1 + 1 + 2 * 4);
    }

    void namesFromTheExtensionAsPassed_data() {
        // The ProgID is always the lower-case form, while the description shows the extension in
        // capitals. Only the exact spelling "kiv" gets a description of its own: "KIV" leads to
        // the same ProgID but to the general wording.
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("description");
        QTest::newRow("kiv") << "kiv"
                             << "Kivrel.kiv"
                             << "키브렌 압축 파일";
        QTest::newRow("KIV") << "KIV"
                             << "Kivrel.kiv"
                             << "KIV 압축 파일 (키브렌)";
        QTest::newRow("ZIP") << "ZIP"
                             << "Kivrel.zip"
                             << "ZIP 압축 파일 (키브렌)";
        QTest::newRow("001") << "001"
                             << "Kivrel.001"
                             << "001 압축 파일 (키브렌)";
        QTest::newRow("7z") << "7z"
                            << "Kivrel.7z"
                            << "7Z 압축 파일 (키브렌)";
    }

    void namesFromTheExtensionAsPassed() {
        QFETCH(QString, ext);
        QFETCH(QString, progId);
        QFETCH(QString, description);
        registerAssociations({ext}, true);
        QCOMPARE(classesValue(progId), description);
        // The registry ignores the letter case of key names: .ZIP is .zip.
        QCOMPARE(classesValue(QLatin1Char('.') + ext.toLower()), progId);
        QCOMPARE(classesValue(QLatin1Char('.') + ext.toLower() + QStringLiteral("\\OpenWithProgids"), progId),
                 QString());
    }

    void onlyAssociableExtensionsAreTaken() {
        // The valid entry comes last and in mixed case, which shows both that refused entries do
        // not end the loop and that letter case does not matter for acceptance.
        registerAssociations({QStringLiteral("exe"), QStringLiteral("txt"), QString(), QStringLiteral("ZiP")},
                             true);
        QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.exe")));
        QVERIFY(!classesKeyExists(QStringLiteral(".exe")));
        QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.txt")));
        QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.")));
        QCOMPARE(classesValue(QStringLiteral(".zip")), QStringLiteral("Kivrel.zip"));
    }

    void withoutSetDefaultTheChoicesStay() {
        // The name "." addresses the key's default value, here the ProgID that opens the
        // extension.
        platform::RegistryKey(kClasses + QStringLiteral("\\.7z"))
            .setString(QStringLiteral("."), QStringLiteral("Other.7z"));
        seedUserChoice(QStringLiteral("7z"));
        // With false the program only adds itself to the list of candidates. The foreign default
        // and the user's choice, both set up above, have to survive.
        registerAssociations({QStringLiteral("7z")}, false);
        QCOMPARE(classesValue(QStringLiteral("Kivrel.7z")), QStringLiteral("7Z 압축 파일 (키브렌)"));
        QCOMPARE(classesValue(QStringLiteral(".7z\\OpenWithProgids"), QStringLiteral("Kivrel.7z")),
                 QString());
        QCOMPARE(classesValue(QStringLiteral(".7z")), QStringLiteral("Other.7z"));
        QVERIFY(userChoiceExists(QStringLiteral("7z")));
        // clearClasses() does not reach this key, so the test takes its own seed away.
        platform::RegistryKey(QStringLiteral("HKEY_CURRENT_USER\\") + kUserChoice.arg(QStringLiteral("7z")))
            .remove(QStringLiteral("ProgId"));
        QVERIFY(platform::deleteUserKey(kUserChoice.arg(QStringLiteral("7z"))));
    }

    void anEmptyListStillWritesTheItemVerbs() {
        registerAssociations({}, true);
        verifyItemVerbs(true);
        for (const QString& ext : associableExtensions())
            QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.") + ext));
    }

    void registeringTwiceIsHarmless() {
        registerAssociations(associableExtensions(), true);
        // The map holds names and data, so a second run that adds, drops or alters a value is
        // noticed.
        const auto once = treeBelow(kClasses);
        registerAssociations(associableExtensions(), true);
        QCOMPARE(treeBelow(kClasses), once);
    }

    void unregisteringRemovesWhatWasWritten() {
        const auto before = treeBelow(kClasses);
        registerAssociations(associableExtensions(), true);
        unregisterAssociations();
        verifyItemVerbs(false);
        for (const QString& ext : associableExtensions()) {
            QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.") + ext));
            QCOMPARE(classesValue(QLatin1Char('.') + ext), QStringLiteral("<none>"));
            QCOMPARE(classesValue(QLatin1Char('.') + ext + QStringLiteral("\\OpenWithProgids"),
                                  QStringLiteral("Kivrel.") + ext),
                     QStringLiteral("<none>"));
            // The extension keys themselves stay.
            QVERIFY(classesKeyExists(QLatin1Char('.') + ext + QStringLiteral("\\OpenWithProgids")));
        }
        // Only those keys were added.
        auto after = treeBelow(kClasses);
        // The emptied extension keys remain, yet the maps are equal, because treeBelow() lists
        // values and a key without values adds no entry.
        QCOMPARE(after, before);
    }

    void unregisteringLeavesOtherProgramsDefaults() {
        registerAssociations(associableExtensions(), true);
        platform::RegistryKey(kClasses + QStringLiteral("\\.rar"))
            .setString(QStringLiteral("."), QStringLiteral("Other.rar"));
        // Registering would have written Kivrel.iso here. This other name with the same prefix
        // still counts as the program's own and is removed.
        platform::RegistryKey(kClasses + QStringLiteral("\\.iso"))
            .setString(QStringLiteral("."), QStringLiteral("Kivrel.Archive"));
        platform::RegistryKey(kClasses + QStringLiteral("\\.cab"))
            .setString(QStringLiteral("."), QStringLiteral("kivrel.cab"));
        unregisterAssociations();
        QCOMPARE(classesValue(QStringLiteral(".rar")), QStringLiteral("Other.rar"));
        QCOMPARE(classesValue(QStringLiteral(".iso")), QStringLiteral("<none>"));
        // Compared exactly: a value of another case is not the program's.
        QCOMPARE(classesValue(QStringLiteral(".cab")), QStringLiteral("kivrel.cab"));
    }

    void unregisteringNothingChangesNothing() {
        // init() has cleared the classes, so unregistering meets none of the keys it would delete
        // and has to cope with that.
        const auto before = treeBelow(kClasses);
        unregisterAssociations();
        QCOMPARE(treeBelow(kClasses), before);
    }

    void theLibraryIsTheLastNumberedOneByName() {
        ProgramFolderFiles files;
        const QDir folder(QCoreApplication::applicationDirPath());
        // With no library in the folder the plain, unnumbered name is returned all the same, so
        // the path says nothing about whether the file exists.
        QFile::remove(folder.filePath(QStringLiteral("kiv-shell.dll")));
        QCOMPARE(shellExtensionPath(),
                 QDir::toNativeSeparators(folder.filePath(QStringLiteral("kiv-shell.dll"))));
        // Missing: nothing is started.
        QVERIFY(!registerShellExtension(true));
        QVERIFY(!registerShellExtension(false));

        // The names are ordered as text and the last one wins: kiv-shell-1.dll, kiv-shell-10.dll,
        // kiv-shell-2.dll. By number 10 would win; as text it is 2, because the character "1"
        // sorts before "2".
        files.add(QStringLiteral("kiv-shell-1.dll"));
        files.add(QStringLiteral("kiv-shell-10.dll"));
        files.add(QStringLiteral("kiv-shell-2.dll"));
        // Its name sorts after all three files, so it would be chosen if folders were counted.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("kiv-shell-3.dll"))));  // a folder, not a file
        QCOMPARE(shellExtensionPath(),
                 QDir::toNativeSeparators(folder.filePath(QStringLiteral("kiv-shell-2.dll"))));
        // ProgramFolderFiles removes only the files it made, so the folder is taken away here.
        QVERIFY(QDir().rmdir(folder.filePath(QStringLiteral("kiv-shell-3.dll"))));
        // Not a library: regsvr32 fails.
        QVERIFY(!registerShellExtension(true));
    }

#ifdef _WIN32
    void assocationsChangesReachTheShell() {
        // Created first, so that it is already counting when the change is announced. QTRY_COMPARE
        // keeps processing events until the count fits, as a notification may arrive after the
        // call has returned. An empty list still announces one change, and unregistering adds the
        // second.
        kivshell::test::AssociationChanges changes;
        registerAssociations({}, true);
        QTRY_COMPARE(changes.count(), 1u);
        unregisterAssociations();
        QTRY_COMPARE(changes.count(), 2u);
    }

    void valuesAreStrings() {
        registerAssociations({QStringLiteral("zip")}, true);
        // Asks for the type only, so no buffer is passed; a null name means the default value.
        // When the value is missing, `kind` stays 0, which is not REG_SZ, so absence fails the
        // comparison as well.
        const auto type = [](const wchar_t* key, const wchar_t* name) {
            DWORD kind = 0;
            RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &kind, nullptr, nullptr);
            return kind;
        };
        QCOMPARE(type(L"Software\\Classes\\Kivrel.zip", nullptr), DWORD(REG_SZ));
        QCOMPARE(type(L"Software\\Classes\\Kivrel.zip\\shell\\Kivrel.ExtractTo", L"Icon"), DWORD(REG_SZ));
        QCOMPARE(type(L"Software\\Classes\\.zip\\OpenWithProgids", L"Kivrel.zip"), DWORD(REG_SZ));
        QCOMPARE(type(L"Software\\Classes\\*\\shell\\Kivrel.QuickZip\\command", nullptr), DWORD(REG_SZ));
    }

    void theRealLibraryRegistersThroughTheSystemsRegsvr32() {
        ProgramFolderFiles files;
        // Placed under the plain name that shellExtensionPath() falls back to when no numbered
        // library is there.
        QVERIFY(!files.add(QStringLiteral("kiv-shell.dll"), QStringLiteral(KIV_SHELL_LIBRARY)).isEmpty());
        // A planted regsvr32 in the current and the program's folder would answer 0 and leave a mark.
        const QString planted =
            files.add(QStringLiteral("regsvr32.exe"), QStringLiteral(KIV_PLANTED_REGSVR32));
        QVERIFY(!planted.isEmpty());
        const QString mark = planted + QStringLiteral(".ran");
        // A mark from an earlier run would look as if the planted program had run now.
        QFile::remove(mark);
        const QString previous = QDir::currentPath();
        // Makes the program's folder the current one too, so that a single planted copy stands in
        // both places.
        QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));

        // The result is ignored: this only brings about a known starting point, whatever was
        // registered before.
        registerShellExtension(false);
        QVERIFY(!isShellExtensionRegistered());
        QVERIFY(registerShellExtension(true));
        QVERIFY(isShellExtensionRegistered());
        QVERIFY(registerShellExtension(false));
        QVERIFY(!isShellExtensionRegistered());
        // Put back before the last check, which returns at once if it fails.
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY2(!QFile::exists(mark), "the planted regsvr32 ran");
    }
#endif
};

QTEST_MAIN(AssociationsTest)
#include "associations_test.moc"
