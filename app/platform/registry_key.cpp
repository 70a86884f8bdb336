/*
 * Reads and writes registry keys through QSettings, with one half of the code for Windows and one
 * for other systems. Both halves supply the same functions, and the shared accessors at the end
 * reach values through normalized(), which is where the two address schemes differ. On Windows the
 * settings object is opened on the key itself, so names pass unchanged. Elsewhere one file holds
 * the whole tree, so names are prefixed with the key's own path and lowercased.
 */
#include "platform/registry_key.h"

#include <QDir>
#include <QIODevice>
#include <QStandardPaths>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#else
#include <QDataStream>
#endif

namespace kivrel::platform {

#ifdef _WIN32

RegistryKey::RegistryKey(const QString& fullPath)
    : settings_(std::make_unique<QSettings>(fullPath, QSettings::NativeFormat)) {}

// The settings object is already rooted at the key and the registry ignores case by itself, so
// path_ stays empty here.
QString RegistryKey::normalized(const QString& name) const {
    return name;
}

void RegistryKey::setString(const QString& name, const QString& value) {
    settings_->setValue(name, value);
}

QStringList RegistryKey::childKeys() const {
    return settings_->childKeys();
}

QStringList RegistryKey::childGroups() const {
    return settings_->childGroups();
}

bool deleteUserKey(const QString& path) {
    // RegDeleteKeyW separates keys by backslashes only, so a path written with "/" is converted
    // first.
    const std::wstring key = QDir::toNativeSeparators(path).toStdWString();
    return RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS;
}

bool isRealRegistry() {
    return true;
}

void notifyAssociationsChanged() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

QString systemProgramPath(const QString& name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // GetSystemDirectoryW gives 0 on failure and the size it needs when the buffer is too small;
    // in both cases the buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QDir::toNativeSeparators(QString::fromWCharArray(folder, int(length)) + QLatin1Char('\\') + name);
}

#else

namespace {

// The stand-in keeps its whole tree in one file of Qt's own serialisation.
bool readTree(QIODevice& device, QSettings::SettingsMap& map) {
    QDataStream in(&device);
    in >> map;
    return in.status() == QDataStream::Ok;
}

bool writeTree(QIODevice& device, const QSettings::SettingsMap& map) {
    QDataStream out(&device);
    out << map;
    return out.status() == QDataStream::Ok;
}

QSettings::Format treeFormat() {
    // Registered once, on first use, because each registerFormat call takes up another of Qt's few
    // custom format slots.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("reg"), readTree, writeTree);
    return format;
}

QString standInFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kivrel/registry.reg");
}

// A key exists in the registry without values; the stand-in records each key by a marker value
// that no key shows among its values.
const QString keyMarker = QStringLiteral("\x01key");

}  // namespace

// Lowercasing gives the file the registry's indifference to case: "HKEY_CURRENT_USER\Software\X"
// becomes "hkey_current_user/software/x".
RegistryKey::RegistryKey(const QString& fullPath)
    : settings_(std::make_unique<QSettings>(standInFile(), treeFormat())),
      path_(QString(fullPath).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower()) {}

QString RegistryKey::normalized(const QString& name) const {
    return path_ + QLatin1Char('/') + name.toLower();
}

void RegistryKey::setString(const QString& name, const QString& value) {
    const QString full = normalized(name);
    settings_->setValue(full, value);
    // Marks the key and its ancestors as existing. For "hkey_current_user/software/x/." the
    // slashes yield markers under "hkey_current_user", "hkey_current_user/software" and
    // "hkey_current_user/software/x"; the value name after the last slash gets none.
    for (qsizetype at = full.indexOf(QLatin1Char('/')); at >= 0; at = full.indexOf(QLatin1Char('/'), at + 1))
        settings_->setValue(full.left(at) + QLatin1Char('/') + keyMarker, true);
}

// The group must be closed again, since the other methods pass full paths that an open group would
// prefix a second time. Names come back in lower case.
QStringList RegistryKey::childKeys() const {
    settings_->beginGroup(path_);
    QStringList names = settings_->childKeys();
    settings_->endGroup();
    names.removeAll(keyMarker);
    return names;
}

QStringList RegistryKey::childGroups() const {
    settings_->beginGroup(path_);
    const QStringList names = settings_->childGroups();
    settings_->endGroup();
    return names;
}

// Splits at the last backslash: "Software\Classes\x" has the parent "Software\Classes" and the
// leaf "x". The leaf is compared in lower case because childGroups() returns stored names.
bool deleteUserKey(const QString& path) {
    const QString parent = path.section(QLatin1Char('\\'), 0, -2);
    const QString leaf = path.section(QLatin1Char('\\'), -1);
    RegistryKey key(QStringLiteral("HKEY_CURRENT_USER\\") + parent);
    if (!key.childGroups().contains(leaf.toLower()))
        return false;
    RegistryKey self(QStringLiteral("HKEY_CURRENT_USER\\") + path);
    if (!self.childGroups().isEmpty())
        return false;
    // Takes the values and the marker with it; the parent's own marker stays, so the parent still
    // exists even when left empty.
    key.remove(leaf);
    return true;
}

bool isRealRegistry() {
    return false;
}

void notifyAssociationsChanged() {}

QString systemProgramPath(const QString&) {
    return {};
}

#endif

RegistryKey::~RegistryKey() = default;

// A missing value and a stored empty string both read as empty here; contains() tells them apart.
QString RegistryKey::string(const QString& name) const {
    return settings_->value(normalized(name)).toString();
}

bool RegistryKey::contains(const QString& name) const {
    return settings_->contains(normalized(name));
}

void RegistryKey::remove(const QString& name) {
    settings_->remove(normalized(name));
}

}  // namespace kivrel::platform
