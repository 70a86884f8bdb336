#include "startup/process_driver.h"

#include <QTest>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivrel::test {

ProgramRun::ProgramRun(const QStringList& arguments) {
    process_.setProgram(QStringLiteral(KIVREL_PROGRAM));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    started_ = process_.waitForStarted(-1);
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

int ProgramRun::exitCode() {
    process_.waitForFinished(-1);
    return process_.exitCode();
}

#ifdef _WIN32

namespace {

void press(HWND window, WPARAM key, wchar_t character) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    if (character != 0)
        PostMessageW(window, WM_CHAR, character, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
}

}  // namespace

bool answerWindow(ProgramRun&, const QString& title, const QString& text, bool escape) {
    const std::wstring wanted = title.toStdWString();
    HWND window = nullptr;
    // The program needs a while to start and to reach its dialog; the test's own timeout bounds it.
    if (!QTest::qWaitFor([&] { return (window = FindWindowW(nullptr, wanted.c_str())) != nullptr; }, 120000))
        return false;
    QTest::qWait(200);  // let the dialog take the keyboard focus before keys arrive
    if (escape) {
        press(window, VK_ESCAPE, 0);
        return true;
    }
    for (const QChar c : text) {
        const SHORT key = VkKeyScanW(c.unicode());
        press(window, WPARAM(key & 0xFF), c.unicode());
    }
    press(window, VK_RETURN, L'\r');
    return true;
}

#else

bool answerWindow(ProgramRun&, const QString&, const QString&, bool) {
    return false;
}

#endif

}  // namespace kivrel::test
