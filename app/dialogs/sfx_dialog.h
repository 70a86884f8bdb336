// The installer dialog: what goes into a self-extracting installer, from which archive or download
// address, and how its window looks. It touches no file but the archive it lists for suggestions;
// the caller reads outputPath and options after an accepted exec and runs the builder as a job.
#pragma once

#include <QDialog>
#include <QString>

#include "sfx/sfx_build_options.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class SfxDialog : public QDialog {
    Q_OBJECT

  public:
    SfxDialog(const QString& archivePath, QWidget* parent);

    // Refuses, with a warning, a missing archive (single executable), a missing download address
    // (web installer) or a missing output file.
    void accept() override;

    kiv::SfxBuildOptions options() const;
    // The output file, trimmed, with '/' separators (the field shows the system's).
    QString outputPath() const;

  private:
    void onModeToggled();
    // Suggests the output name and offers the archive's programs as run and shortcut targets.
    void onArchiveChanged();

    QRadioButton* singleRadio;
    QRadioButton* webRadio;
    QLineEdit* archiveEdit;
    QLineEdit* urlEdit;
    QLineEdit* hashOfEdit;
    QLineEdit* outputEdit;
    QLineEdit* nameEdit;
    QLineEdit* versionEdit;
    QLineEdit* dirEdit;
    QCheckBox* chooseDirBox;
    QComboBox* runCombo;
    QComboBox* shortcutCombo;
    QLineEdit* backgroundsEdit;
    QSpinBox* intervalSpin;
    QLineEdit* videoEdit;
    QLineEdit* licenseEdit;
};

// A file picker for one edit: starts at the edit's text; a chosen file replaces it.
void browseOpenFile(QWidget* parent, QLineEdit* edit, const QString& title, const QString& filter);
// The edit stretched, its button beside it.
QHBoxLayout* makeEditRow(QWidget* edit, QWidget* button);
