// Answers the modal dialogs that the code under test opens, in order: whenever a new modal widget
// is active, the next queued handler gets it (and must close it). A modal widget with no handler
// left is recorded as unexpected and rejected, so a test never hangs on a dialog it did not expect.
// Progress dialogs (also the job runner's) are left alone.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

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

// Handlers for the common answers.
ModalAnswerer::Handler expectBox(QString* text);                 // records the text, closes the box
ModalAnswerer::Handler answerPassword(const QString& password);  // types it and confirms
ModalAnswerer::Handler cancelInput(QString* label = nullptr);    // cancels an input dialog
// Expects a message box and records its text like expectBox; a password prompt in its place is
// cancelled and sets prompted.
ModalAnswerer::Handler expectBoxNotPrompt(QString* text, bool* prompted);
