// The preferences dialog: the five settings as fields. It touches no setting; the caller passes what is
// stored and reads preferences() after an accepted exec.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFontComboBox;

struct Preferences {
    QString theme = QStringLiteral("auto");     // "auto", "light" or "dark"
    QString fontFamily;                         // empty: the system's default font
    QString language = QStringLiteral("auto");  // "auto", "ko", "en" or "ja"
    bool checkUpdates = true;
    bool notifyDone = false;
};

class PreferencesDialog : public QDialog {
    Q_OBJECT

  public:
    PreferencesDialog(const Preferences& stored, QWidget* parent);

    // The fields' values.
    Preferences preferences() const;

  private:
    QComboBox* themeBox;
    QCheckBox* systemFontCheck;
    QFontComboBox* fontBox;
    QComboBox* languageBox;
    QCheckBox* checkUpdatesCheck;
    QCheckBox* notifyDoneCheck;
};
