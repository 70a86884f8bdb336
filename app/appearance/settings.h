// The per-user settings store of the desktop program and its keys. On Windows the store is the
// registry key HKEY_CURRENT_USER\Software\Kivrel\Kivrel; elsewhere Qt's native settings file.
#pragma once

#include <QSettings>
#include <QString>

namespace kivrel {

// A fresh store object for every use: nothing is cached, so a value just written is seen by the next
// reader. GUI thread only.
QSettings appSettings();

namespace settings_key {
inline const QString theme = QStringLiteral("theme");                // "auto" (default), "light", "dark"
inline const QString fontFamily = QStringLiteral("fontFamily");      // empty (default) = the default font
inline const QString language = QStringLiteral("language");          // "auto" (default), "ko", "en", "ja"
inline const QString checkUpdates = QStringLiteral("checkUpdates");  // bool, default true
inline const QString notifyDone = QStringLiteral("notifyDone");      // bool, default false
}  // namespace settings_key

}  // namespace kivrel
