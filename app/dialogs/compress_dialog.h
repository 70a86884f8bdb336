// The new-archive dialog: what to pack, where to, and how. It touches no file; the caller reads
// items, outputPath and options after an accepted exec and runs the creation as a job.
#pragma once

#include <QDialog>
#include <QStringList>

#include "any/create.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

class CompressDialog : public QDialog {
    Q_OBJECT

  public:
    CompressDialog(const QStringList& files, QWidget* parent);

    // Every row's path, in list order.
    QStringList items() const;
    // The output path, trimmed, with '/' separators.
    QString outputPath() const;
    // The creation options of the fields (the format follows from the output path's extension).
    kiv::any::CreateOptions options() const;

    // Refuses, with a warning, an empty list, an empty output or hidden names without a password,
    // and asks before an existing output would be replaced.
    void accept() override;

  private:
    void addPaths(const QStringList& paths);
    void suggestOutput();
    void onFormatChanged();
    void browseOutput();
    void removeSelected();
    // Shows a path in the output field with the system's separators.
    void setOutput(const QString& path);
    // True when the output does not exist yet or the user agreed to replace it (here, or in the
    // save dialog that chose it).
    bool mayWriteOutput();

    QListWidget* itemList;
    QLineEdit* outputEdit;
    bool outputAuto = true;  // the output is still the dialog's own suggestion
    QString replaceAgreed;   // the existing output the user agreed to replace
    QComboBox* formatCombo;  // item data: the output suffix
    QComboBox* modeCombo;    // item data: "fast", "max" or "store"
    QSpinBox* levelSpin;
    QLineEdit* passwordEdit;
    QCheckBox* hideNamesCheck;
    QSpinBox* splitSpin;  // volume size in MB (MiB)
};
