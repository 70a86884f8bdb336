// Starts the desktop program with arguments and waits for it, for the tests of its command-line
// modes as processes. On Windows it can also type into the program's dialogs the way a user would.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace kivrel::test {

// The program under test, started in `folder`; `prepare` may change the process before it starts.
class ProgramRun {
  public:
    explicit ProgramRun(const QStringList& arguments);
    ~ProgramRun();

    bool started() const { return started_; }
    // Waits until it ends (without a time limit of its own; the test's timeout is the limit).
    int exitCode();
    bool crashed() const { return process_.exitStatus() != QProcess::NormalExit; }

  private:
    QProcess process_;
    bool started_ = false;
};

// Windows only: waits until a top-level window with this title belongs to a running program, then
// types the text and presses Enter (or only presses Escape when escape is set). False when no such
// window showed while the run lasted.
bool answerWindow(ProgramRun& run, const QString& title, const QString& text, bool escape = false);

}  // namespace kivrel::test
