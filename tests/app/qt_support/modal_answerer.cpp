/*
 * Answers modal dialogs from a timer, since a dialog's exec() blocks the test's own code but still
 * delivers timer events. Each poll looks at the active modal widget and passes a new one to the
 * front handler, or records and closes it when the queue is empty. The free functions build such
 * handlers or help them read and close the widget. Handlers must therefore be queued before the
 * call that opens the dialog.
 */
#include "qt_support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>

#include "jobs/task_dialog.h"

ModalAnswerer::ModalAnswerer() {
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start();
}

void ModalAnswerer::poll() {
    QWidget* active = QApplication::activeModalWidget();
    // A progress dialog closes by itself; tests that need one find it themselves.
    if (active == nullptr || active == lastSeen || !active->isVisible() ||
        qobject_cast<QProgressDialog*>(active) != nullptr || qobject_cast<TaskDialog*>(active) != nullptr) {
        return;
    }
    // Keeps later polls from spending another handler on the same widget while it is still open.
    // The QPointer turns null once the widget is deleted, so a new dialog at the same address
    // still counts as new.
    lastSeen = active;
    if (handlers.empty()) {
        unexpected.append(active->metaObject()->className() + QStringLiteral(": ") + boxText(active));
        if (auto* dialog = qobject_cast<QDialog*>(active)) {
            dialog->reject();
        } else {
            active->close();
        }
        return;
    }
    // The handler runs from this local object, so it may itself queue more handlers.
    const Handler handler = std::move(handlers.front());
    handlers.pop_front();
    handler(active);
}

QString boxText(QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr) {
        auto* input = qobject_cast<QInputDialog*>(widget);
        return input != nullptr ? input->labelText() : QString();
    }
    return box->informativeText().isEmpty() ? box->text()
                                            : box->text() + QLatin1Char('\n') + box->informativeText();
}

void clickButton(QWidget* widget, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    QVERIFY2(box != nullptr, "not a message box");
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // Comes before QFAIL, which returns at once and would leave the box open with its exec() still
    // waiting.
    box->reject();
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

void closeBox(QWidget* widget) {
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            // A box with only a Close button has neither role and falls through to reject().
            if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
                button->click();
                return;
            }
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();
    }
}

// The handler keeps the pointer, so the string must live until the box has been answered.
ModalAnswerer::Handler expectBox(QString* text) {
    return [text](QWidget* widget) {
        *text = boxText(widget);
        closeBox(widget);
    };
}

ModalAnswerer::Handler answerPassword(const QString& password) {
    return [password](QWidget* widget) {
        auto* input = qobject_cast<QInputDialog*>(widget);
        QVERIFY2(input != nullptr, "not an input dialog");
        input->setTextValue(password);
        input->accept();
    };
}

// Sets prompted only to true, so the caller must start it as false. When a prompt comes, text is
// left as it was.
ModalAnswerer::Handler expectBoxNotPrompt(QString* text, bool* prompted) {
    return [text, prompted](QWidget* widget) {
        if (auto* input = qobject_cast<QInputDialog*>(widget)) {
            *prompted = true;
            input->reject();
            return;
        }
        *text = boxText(widget);
        closeBox(widget);
    };
}

ModalAnswerer::Handler cancelInput(QString* label) {
    return [label](QWidget* widget) {
        auto* input = qobject_cast<QInputDialog*>(widget);
        QVERIFY2(input != nullptr, "not an input dialog");
        if (label != nullptr) {
            *label = input->labelText();
        }
        input->reject();
    };
}
