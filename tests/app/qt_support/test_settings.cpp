/*
 * Sets the user-scope settings path first, because QSettings objects that already exist keep
 * theirs, and then clears the program's settings.
 */
#include "qt_support/test_settings.h"

#include <QSettings>

#include "appearance/settings.h"

TestSettings::TestSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    kivrel::appSettings().clear();
}
