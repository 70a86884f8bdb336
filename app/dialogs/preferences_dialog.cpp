// The preferences dialog of the main window: the five settings, written together on OK, with the
// appearance applied at once and a notice when the language changes only at the next start.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "appearance/settings.h"
#include "appearance/theme.h"
#include "window/main_window.h"

namespace {

// Makes a combo whose entries pair a shown text with the value kept in the settings, and
// preselects the stored one. The box belongs to the parent.
QComboBox* choiceBox(QWidget* parent, const QList<QPair<QString, QString>>& items, const QString& stored) {
    auto* box = new QComboBox(parent);
    for (const auto& [text, data] : items) {
        box->addItem(text, data);
    }
    // findData returns -1 for a value that is not among the entries, and the maximum turns that
    // into 0. The first entry is thus the fallback, which is why callers list "auto" first.
    box->setCurrentIndex(std::max(0, box->findData(stored)));
    return box;
}

}  // namespace

// Fills the controls from the settings, runs the dialog modally and writes the values back only
// after OK. The stored language is remembered from before the dialog, as it is overwritten by the
// time the notice is decided.
void MainWindow::showPreferences() {
    QSettings settings = kivrel::appSettings();
    const QString storedLanguage =
        settings.value(kivrel::settings_key::language, QStringLiteral("auto")).toString();
    // An empty family, also the result of a missing key, stands for the system font.
    const QString storedFont = settings.value(kivrel::settings_key::fontFamily).toString();

    // The dialog lives on the stack and owns its controls, so the pointers to them can still be
    // read after exec returns and are gone when this method ends.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("환경설정"));
    dialog.setMinimumWidth(420);
    auto* form = new QFormLayout(&dialog);

    QComboBox* theme =
        choiceBox(&dialog,
                  {{tr("자동 (시스템 설정)"), QStringLiteral("auto")},
                   {tr("라이트"), QStringLiteral("light")},
                   {tr("다크"), QStringLiteral("dark")}},
                  settings.value(kivrel::settings_key::theme, QStringLiteral("auto")).toString());
    form->addRow(tr("테마"), theme);

    auto* systemFont = new QCheckBox(tr("시스템 기본 글꼴 사용"), &dialog);
    systemFont->setChecked(storedFont.isEmpty());
    form->addRow(tr("글꼴"), systemFont);
    auto* fontBox = new QFontComboBox(&dialog);
    if (!storedFont.isEmpty()) {
        fontBox->setCurrentFont(QFont(storedFont));
    }
    // Set by hand because toggled reports later changes only, and the connection below does not
    // exist yet when the box is first checked.
    fontBox->setEnabled(!systemFont->isChecked());
    form->addRow(QString(), fontBox);
    connect(systemFont, &QCheckBox::toggled, fontBox,
            [fontBox](bool checked) { fontBox->setEnabled(!checked); });

    // The language names are shown as they are in every language.
    QComboBox* language = choiceBox(&dialog,
                                    {{tr("자동 (시스템 설정)"), QStringLiteral("auto")},
                                     {QStringLiteral("한국어"), QStringLiteral("ko")},
                                     {QStringLiteral("English"), QStringLiteral("en")},
                                     {QStringLiteral("日本語"), QStringLiteral("ja")}},
                                    storedLanguage);
    form->addRow(tr("언어"), language);

    auto* checkUpdates = new QCheckBox(tr("시작할 때 최신 버전 확인"), &dialog);
    checkUpdates->setChecked(settings.value(kivrel::settings_key::checkUpdates, true).toBool());
    form->addRow(QString(), checkUpdates);
    auto* notifyDone = new QCheckBox(tr("작업 완료 시 알림 표시"), &dialog);
    notifyDone->setChecked(settings.value(kivrel::settings_key::notifyDone, false).toBool());
    form->addRow(QString(), notifyDone);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Cancel and closing the window end here, before anything is written or applied.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString chosenLanguage = language->currentData().toString();
    settings.setValue(kivrel::settings_key::theme, theme->currentData().toString());
    // The system font is stored as an empty family, the same form the check box is initialised
    // from. The family picked in the disabled font box is not kept.
    settings.setValue(kivrel::settings_key::fontFamily,
                      systemFont->isChecked() ? QString() : fontBox->currentFont().family());
    settings.setValue(kivrel::settings_key::language, chosenLanguage);
    settings.setValue(kivrel::settings_key::checkUpdates, checkUpdates->isChecked());
    settings.setValue(kivrel::settings_key::notifyDone, notifyDone->isChecked());
    // Writes the pending values to permanent storage now, before the new appearance is applied.
    settings.sync();

    kivrel::applyAppearance(qApp);
    kivrel::applyTitleBarTheme(this);
    // Compares the raw stored value, not the entry that was preselected. If the settings held an
    // unknown "fr", the combo shows "auto", and OK stores "auto" and displays the notice.
    if (chosenLanguage != storedLanguage) {
        QMessageBox::information(this, QStringLiteral("키브렌"),
                                 tr("언어 변경은 키브렌을 다시 시작하면 적용됩니다."));
    }
}
