// One key of the per-user registry, addressed by its full path ("HKEY_CURRENT_USER\Software\...").
// Inside a key "/" separates subkeys and the name "." is a key's default value. On Windows it is the
// registry itself through QSettings in native format; elsewhere a stand-in file under the user's
// configuration folder that, like the registry, ignores the letter case of key and value names.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace kivrel::platform {

class RegistryKey {
  public:
    explicit RegistryKey(const QString& fullPath);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A string value (REG_SZ), creating the keys on the way; failures leave it missing.
    void setString(const QString& name, const QString& value);
    // The value as a string; empty when it does not exist.
    QString string(const QString& name) const;
    bool contains(const QString& name) const;
    // A value, or a subkey with everything below it.
    void remove(const QString& name);

    QStringList childKeys() const;    // value names of this key ("." for the default value)
    QStringList childGroups() const;  // subkey names

  private:
    QString normalized(const QString& name) const;

    std::unique_ptr<QSettings> settings_;
    QString path_;  // the stand-in's own address of the key
};

// Deletes one key below HKEY_CURRENT_USER that has no subkeys (RegDeleteKeyW); false when it does
// not exist or cannot be deleted.
bool deleteUserKey(const QString& path);

// True where RegistryKey is the registry itself (Windows); elsewhere it writes a stand-in that no
// desktop reads, kept for the tests of what Windows would get.
bool isRealRegistry();

// Tells the shell that file associations changed (SHChangeNotify); nothing elsewhere.
void notifyAssociationsChanged();

// Full path of a program in the system folder ("C:\Windows\System32\<name>"); empty where there is
// no such folder.
QString systemProgramPath(const QString& name);

}  // namespace kivrel::platform
