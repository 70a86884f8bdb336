#include "associations/associations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <array>

#include "artwork/type_icon.h"
#include "common/shell_contract.h"
#include "platform/registry_key.h"

namespace kivrel {

namespace {

using platform::RegistryKey;

// Windows lays this per-user branch over the machine-wide classes, and writing to it needs no
// administrator rights.
const QString classesRoot = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
// Never written here, only recognised by unregisterAssociations when it clears an extension's
// default.
const QString legacyProgId = QStringLiteral("Kivrel.Archive");

// One menu entry: its registry key name, the text shown and the command-line option. The strings
// are read as UTF-8.
struct Verb {
    const char* key;
    const char* label;
    const char* option;
};

namespace contract = kiv::shell_contract;

constexpr std::array<Verb, 2> kArchiveVerbs{{
    {contract::kExtractHereVerb, "여기에 압축 풀기 (키브렌)", contract::kExtractHereOption},
    {contract::kExtractToVerb, "폴더를 만들어 압축 풀기 (키브렌)", contract::kExtractToFolderOption},
}};

constexpr std::array<Verb, 3> kItemVerbs{{
    {contract::kCompressVerb, "키브렌으로 압축하기...", contract::kCompressOption},
    {contract::kQuickKivVerb, "kiv로 바로 압축", contract::kQuickKivOption},
    {contract::kQuickZipVerb, "zip으로 바로 압축", contract::kQuickZipOption},
}};

// Explorer applies "*" to files of every type and "Directory" to folders.
const std::array<QString, 2> kItemBases{QStringLiteral("*"), QStringLiteral("Directory")};

QString classesKey(const QString& relative) {
    return classesRoot + QLatin1Char('\\') + relative;
}

QString progId(const QString& ext) {
    return QLatin1String(contract::kProgIdPrefix) + ext.toLower();
}

QString description(const QString& ext) {
    if (ext == QLatin1String("kiv"))
        return QStringLiteral("키브렌 압축 파일");
    return ext.toUpper() + QStringLiteral(" 압축 파일 (키브렌)");
}

QString programPath() {
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString verbIcon(const QString& program) {
    return QStringLiteral("\"%1\",0").arg(program);
}

QString verbCommand(const QString& program, const char* option) {
    // All three arguments go in at once, so the "%1" put in last is not replaced again and stays
    // for Explorer to fill with the path: "C:\App\k.exe" --compress "%1".
    return QStringLiteral("\"%1\" %2 \"%3\"").arg(program, QString::fromUtf8(option), QStringLiteral("%1"));
}

// Writes key <base>\shell\<verb> with its label, icon and selection model, and its command.
void writeVerb(const QString& base, const Verb& verb, const QString& program) {
    RegistryKey key(classesKey(base + QStringLiteral("\\shell\\") + QString::fromUtf8(verb.key)));
    key.setString(QStringLiteral("."), QString::fromUtf8(verb.label));
    key.setString(QStringLiteral("Icon"), verbIcon(program));
    // "Player" lets Explorer offer the verb for a selection of any size.
    key.setString(QStringLiteral("MultiSelectModel"), QStringLiteral("Player"));
    key.setString(QStringLiteral("command/."), verbCommand(program, verb.option));
}

void registerExtension(const QString& ext, bool setDefault, const QString& program) {
    const QString id = progId(ext);
    {
        RegistryKey key(classesKey(id));
        key.setString(QStringLiteral("."), description(ext));
        const QString iconFile = typeIconFile(ext);
        // Without a cached icon file the type falls back to the program's own first icon.
        key.setString(QStringLiteral("DefaultIcon/."), iconFile.isEmpty() ? verbIcon(program) : iconFile);
        key.setString(QStringLiteral("shell/open/command/."),
                      QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
    }
    for (const Verb& verb : kArchiveVerbs)
        writeVerb(id, verb, program);

    RegistryKey extensionKey(classesKey(QLatin1Char('.') + ext));
    // This alone offers the program under "Open with"; the extension's default is touched only
    // with setDefault.
    extensionKey.setString(QStringLiteral("OpenWithProgids/") + id, QString(QLatin1String("")));
    if (setDefault) {
        extensionKey.setString(QStringLiteral("."), id);
        // The user's own earlier choice would hide the new default.
        platform::deleteUserKey(
            QStringLiteral(
                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.%1\\UserChoice")
                .arg(ext));
    }
}

}  // namespace

bool associationsAvailable() {
    return platform::isRealRegistry();
}

QString associationsUnavailableText() {
    return QCoreApplication::translate("Associations", "파일 연결은 Windows 전용 기능입니다.");
}

const QStringList& associableExtensions() {
    static const QStringList extensions = [] {
        QStringList list;
        for (const std::string_view ext : contract::kArchiveExtensions)
            list << QString::fromLatin1(ext.data(), static_cast<qsizetype>(ext.size()));
        return list;
    }();
    return extensions;
}

bool isAssociableExtension(const QString& ext) {
    return associableExtensions().contains(ext, Qt::CaseInsensitive);
}

// The compress verbs are written even when exts is empty or holds nothing associable.
void registerAssociations(const QStringList& exts, bool setDefault) {
    const QString program = programPath();
    for (const QString& ext : exts) {
        // Anything else would hand the program files that are no archives (".exe") and could never
        // be removed again, since removal goes by the associable list.
        if (isAssociableExtension(ext))
            registerExtension(ext, setDefault, program);
    }
    for (const QString& base : kItemBases) {
        for (const Verb& verb : kItemVerbs)
            writeVerb(base, verb, program);
    }
    // Comes once, after all the writes, so that Explorer reads the finished state.
    platform::notifyAssociationsChanged();
}

void unregisterAssociations() {
    for (const QString& ext : associableExtensions()) {
        const QString id = progId(ext);
        RegistryKey extensionKey(classesKey(QLatin1Char('.') + ext));
        extensionKey.remove(QStringLiteral("OpenWithProgids/") + id);
        // The default is cleared only while it still names this program: if ".zip" has since been
        // given to another one, that choice stays.
        if (extensionKey.contains(QStringLiteral("."))) {
            const QString current = extensionKey.string(QStringLiteral("."));
            if (current == id || current == legacyProgId)
                extensionKey.remove(QStringLiteral("."));
        }
        RegistryKey(classesRoot).remove(id);
    }
    for (const QString& base : kItemBases) {
        RegistryKey shell(classesKey(base + QStringLiteral("\\shell")));
        for (const Verb& verb : kItemVerbs)
            shell.remove(QString::fromUtf8(verb.key));
    }
    platform::notifyAssociationsChanged();
}

QString shellExtensionPath() {
    const QDir folder(QCoreApplication::applicationDirPath());
    // Sorted by name, the last one wins: of kiv-shell-1.dll and kiv-shell-2.dll it is the second.
    // The order is that of text, not of numbers. The plain name is used when there is no numbered
    // file.
    const QStringList numbered =
        folder.entryList({QStringLiteral("kiv-shell-*.dll")}, QDir::Files, QDir::Name);
    const QString name = numbered.isEmpty() ? QStringLiteral("kiv-shell.dll") : numbered.last();
    return QDir::toNativeSeparators(folder.filePath(name));
}

// Waits for regsvr32 to finish. False when the library or regsvr32 is not found, and also when
// regsvr32 cannot start, crashes or returns anything but 0.
bool registerShellExtension(bool install) {
    const QString library = shellExtensionPath();
    if (!QFile::exists(library))
        return false;
    // By its full path: a regsvr32.exe planted in the current or the program's folder must not run.
    const QString regsvr32 = platform::systemProgramPath(QStringLiteral("regsvr32.exe"));
    if (regsvr32.isEmpty())
        return false;
    QStringList arguments;
    if (!install)
        arguments << QStringLiteral("/u");
    // "/s" keeps regsvr32 from showing message boxes; removal runs with "/u /s" and the library
    // path.
    arguments << QStringLiteral("/s") << library;
    return QProcess::execute(regsvr32, arguments) == 0;
}

bool isShellExtensionRegistered() {
    const RegistryKey handler(classesKey(QStringLiteral("*\\shellex\\ContextMenuHandlers\\") +
                                         QLatin1String(contract::kContextMenuHandler)));
    return !handler.string(QStringLiteral(".")).isEmpty();
}

}  // namespace kivrel
