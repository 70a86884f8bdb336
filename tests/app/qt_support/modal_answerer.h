// Answers the modal dialogs that the code under test opens, in order: whenever a new modal widget
// is active, the next queued handler gets it (and must close it). A modal widget with no handler
// left is recorded as unexpected and rejected, so a test never hangs on a dialog it did not expect.
// Progress dialogs (also the job runner's) are left alone.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Fails the test unless no modal widget came up unexpected and every queued handler was used.
#define VERIFY_ALL_ANSWERED(answerer)                                                            \
    do {                                                                                         \
        QVERIFY2((answerer).unexpected.isEmpty(), qPrintable((answerer).unexpected.join("; "))); \
        QVERIFY((answerer).allAnswered());                                                       \
    } while (false)

class ModalAnswerer : public QObject {
  public:
    using Handler = std::function<void(QWidget*)>;

    ModalAnswerer();

    void expect(Handler handler) { handlers.push_back(std::move(handler)); }
    bool allAnswered() const { return handlers.empty(); }

    QStringList unexpected;  // texts of modal widgets that no handler was queued for

  private:
    void poll();

    std::deque<Handler> handlers;
    QPointer<QWidget> lastSeen;
    QTimer timer;
};

// The text of a message box (with its informative text after a line break when there is one).
QString boxText(QWidget* widget);
// Clicks the message box's button with this text; fails the test when there is none.
void clickButton(QWidget* widget, const QString& text);
// Closes a message box with its accept button (OK) or, failing that, by rejecting it.
void closeBox(QWidget* widget);

// A handler for a modal widget of type T; another kind of widget is closed and fails the test.
template <typename T>
ModalAnswerer::Handler answerAs(std::function<void(T*)> answer) {
    return [answer = std::move(answer)](QWidget* widget) {
        T* typed = qobject_cast<T*>(widget);
        if (typed == nullptr) {
            closeBox(widget);
            QFAIL(qPrintable(QStringLiteral("unexpected modal widget ") + widget->metaObject()->className()));
        }
        answer(typed);
    };
}

// Handlers for the common answers.
ModalAnswerer::Handler expectBox(QString* text);                 // records the text, closes the box
ModalAnswerer::Handler answerPassword(const QString& password);  // types it and confirms
ModalAnswerer::Handler cancelInput(QString* label = nullptr);    // cancels an input dialog
// Expects a message box and records its text like expectBox; a password prompt in its place is
// cancelled and sets prompted.
ModalAnswerer::Handler expectBoxNotPrompt(QString* text, bool* prompted);
