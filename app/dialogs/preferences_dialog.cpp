#include "dialogs/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>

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

PreferencesDialog::PreferencesDialog(const Preferences& stored, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("환경설정"));
    setMinimumWidth(420);
    auto* form = new QFormLayout(this);

    themeBox = choiceBox(this,
                         {{tr("자동 (시스템 설정)"), QStringLiteral("auto")},
                          {tr("라이트"), QStringLiteral("light")},
                          {tr("다크"), QStringLiteral("dark")}},
                         stored.theme);
    form->addRow(tr("테마"), themeBox);

    systemFontCheck = new QCheckBox(tr("시스템 기본 글꼴 사용"), this);
    systemFontCheck->setChecked(stored.fontFamily.isEmpty());
    form->addRow(tr("글꼴"), systemFontCheck);
    fontBox = new QFontComboBox(this);
    if (!stored.fontFamily.isEmpty()) {
        fontBox->setCurrentFont(QFont(stored.fontFamily));
    }
    fontBox->setEnabled(!systemFontCheck->isChecked());
    form->addRow(QString(), fontBox);
    connect(systemFontCheck, &QCheckBox::toggled, fontBox,
            [this](bool checked) { fontBox->setEnabled(!checked); });

    // The language names are shown as they are in every language.
    languageBox = choiceBox(this,
                            {{tr("자동 (시스템 설정)"), QStringLiteral("auto")},
                             {QStringLiteral("한국어"), QStringLiteral("ko")},
                             {QStringLiteral("English"), QStringLiteral("en")},
                             {QStringLiteral("日本語"), QStringLiteral("ja")}},
                            stored.language);
    form->addRow(tr("언어"), languageBox);

    checkUpdatesCheck = new QCheckBox(tr("시작할 때 최신 버전 확인"), this);
    checkUpdatesCheck->setChecked(stored.checkUpdates);
    form->addRow(QString(), checkUpdatesCheck);
    notifyDoneCheck = new QCheckBox(tr("작업 완료 시 알림 표시"), this);
    notifyDoneCheck->setChecked(stored.notifyDone);
    form->addRow(QString(), notifyDoneCheck);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Preferences PreferencesDialog::preferences() const {
    Preferences chosen;
    chosen.theme = themeBox->currentData().toString();
    chosen.fontFamily = systemFontCheck->isChecked() ? QString() : fontBox->currentFont().family();
    chosen.language = languageBox->currentData().toString();
    chosen.checkUpdates = checkUpdatesCheck->isChecked();
    chosen.notifyDone = notifyDoneCheck->isChecked();
    return chosen;
}
