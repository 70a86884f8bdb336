// The association dialog: which archive extensions the program opens, whether it becomes their
// default program, and whether the Explorer context-menu extension is registered; or every
// association removed at once. It touches no registry key: the caller reads the choices after exec.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;

class AssociationDialog : public QDialog {
    Q_OBJECT

  public:
    // exec's answer for "remove every association"; QDialog::Accepted applies the choices.
    static constexpr int kRemoveAll = 2;

    explicit AssociationDialog(QWidget* parent);

    // The checked extensions, lower case without the dot, in the dialog's order.
    QStringList chosenExtensions() const;
    // Whether the program becomes the default program of the chosen extensions.
    bool makeDefault() const;
    // Whether the context-menu extension is to be registered (else unregistered).
    bool contextMenu() const;

  private:
    QList<QCheckBox*> extensionBoxes;
    QCheckBox* defaultBox;
    QCheckBox* menuBox;
};
