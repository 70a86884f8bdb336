// The preferences from the window: the dialog over the stored settings, all five written together on
// OK, the appearance applied at once and a notice when the language changes only at the next start.

#include <QApplication>
#include <QMessageBox>

#include "appearance/settings.h"
#include "appearance/theme.h"
#include "dialogs/preferences_dialog.h"
#include "window/main_window.h"

void MainWindow::showPreferences() {
    QSettings settings = kivrel::appSettings();
    Preferences stored;
    stored.theme = settings.value(kivrel::settings_key::theme, stored.theme).toString();
    stored.fontFamily = settings.value(kivrel::settings_key::fontFamily).toString();
    stored.language = settings.value(kivrel::settings_key::language, stored.language).toString();
    stored.checkUpdates = settings.value(kivrel::settings_key::checkUpdates, stored.checkUpdates).toBool();
    stored.notifyDone = settings.value(kivrel::settings_key::notifyDone, stored.notifyDone).toBool();

    PreferencesDialog dialog(stored, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const Preferences chosen = dialog.preferences();
    settings.setValue(kivrel::settings_key::theme, chosen.theme);
    settings.setValue(kivrel::settings_key::fontFamily, chosen.fontFamily);
    settings.setValue(kivrel::settings_key::language, chosen.language);
    settings.setValue(kivrel::settings_key::checkUpdates, chosen.checkUpdates);
    settings.setValue(kivrel::settings_key::notifyDone, chosen.notifyDone);
    settings.sync();

    kivrel::applyAppearance(qApp);
    kivrel::applyTitleBarTheme(this);
    if (chosen.language != stored.language) {
        QMessageBox::information(this, QStringLiteral("키브렌"),
                                 tr("언어 변경은 키브렌을 다시 시작하면 적용됩니다."));
    }
}
