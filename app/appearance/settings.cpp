/*
 * Constructs the settings object right in the return statement, since a QSettings cannot be
 * copied.
 */
#include "appearance/settings.h"

namespace kivrel {

QSettings appSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kivrel"),
                     QStringLiteral("Kivrel"));
}

}  // namespace kivrel
