// Starts the desktop program with arguments and waits for it, for the tests of its command-line
// modes as processes. On Windows it can also type into the program's dialogs the way a user would.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kivrel::test {

// The program under test, started in the given interface language.
class ProgramRun {
  public:
    explicit ProgramRun(const QStringList& arguments, const QString& language = QStringLiteral("ko"));
    ~ProgramRun();

    bool started() const { return started_; }  // when not, the log says why
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    // Waits until it ends (or takes the end it has had already); -3, and a line in the log, when it
    // still runs after five minutes.
    int exitCode();
    bool crashed() const { return process_.exitStatus() != QProcess::NormalExit; }
    // What it wrote to its error stream, once exitCode has returned.
    const QByteArray& errorOutput() const { return errors_; }

  private:
    QProcess process_;
    QByteArray errors_;
    bool started_ = false;
};

// Windows only: waits until the program shows a top-level window with this title, then
// types the text and presses Enter (or only presses Escape when escape is set), and waits until
// that window is gone. False, with a line in the log saying which, when no such window showed or
// it stayed.
bool answerWindow(ProgramRun& run, const QString& title, const QString& text, bool escape = false);

// Windows only: asks the program's top-level window with this title to close, as its close button
// would. False, with a line in the log, when it has no such window.
bool closeWindow(ProgramRun& run, const QString& title);

}  // namespace kivrel::test
