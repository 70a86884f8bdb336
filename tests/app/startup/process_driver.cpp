#include "startup/process_driver.h"

#include <QTest>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivrel::test {

ProgramRun::ProgramRun(const QStringList& arguments, const QString& language) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KIVREL_LANG"), language);
    process_.setProcessEnvironment(environment);
    process_.setProgram(QStringLiteral(KIVREL_PROGRAM));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process_.start();
    started_ = process_.waitForStarted(-1);
    if (!started_)
        qWarning("cannot start %s: %s", KIVREL_PROGRAM, qPrintable(process_.errorString()));
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

int ProgramRun::exitCode() {
    // A run that ended while the test's event loop ran (waiting for a window to go) is finished
    // already, and waiting for it again would fail. Bounded, so that a dialog nobody answers fails
    // the test instead of hanging it.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(300000)) {
        qWarning("%s %s still runs after five minutes", KIVREL_PROGRAM,
                 qPrintable(process_.arguments().join(QLatin1Char(' '))));
        return -3;
    }
    // Kept for errorOutput, and passed on to the test's own output as it would have been.
    errors_ += process_.readAllStandardError();
    std::fwrite(errors_.constData(), 1, std::size_t(errors_.size()), stderr);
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

// A visible top-level window of that process with exactly this title; other programs (other tests
// running at the same time) may show windows of the same title.
HWND findWindow(qint64 processId, const std::wstring& title) {
    struct Search {
        DWORD processId;
        const std::wstring& title;
        HWND found = nullptr;
    } search{DWORD(processId), title};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (owner == s.processId && IsWindowVisible(window) && s.title == text) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits until the answered window is gone; says so when it stays.
bool windowGoes(HWND window, const QString& title) {
    if (QTest::qWaitFor([&] { return !IsWindow(window); }, 120000))
        return true;
    qWarning("the window titled \"%s\" stayed two minutes after its answer", qPrintable(title));
    return false;
}

}  // namespace

bool answerWindow(ProgramRun& run, const QString& title, const QString& text, bool escape) {
    const std::wstring wanted = title.toStdWString();
    HWND window = nullptr;
    // The program needs a while to start and to reach its dialog; the test's own timeout bounds it.
    if (!QTest::qWaitFor([&] { return (window = findWindow(run.processId(), wanted)) != nullptr; }, 120000)) {
        qWarning("no window titled \"%s\" showed within two minutes%s", qPrintable(title),
                 run.running() ? "" : ": the program has ended");
        return false;
    }
    // Keys go to the active window: make the dialog that, as a click on it would.
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    AttachThreadInput(GetCurrentThreadId(), owner, TRUE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(window);
    AttachThreadInput(GetCurrentThreadId(), owner, FALSE);
    QTest::qWait(200);  // let the dialog take the keyboard focus before keys arrive
    if (escape) {
        press(window, VK_ESCAPE, 0);
        return windowGoes(window, title);
    }
    // Characters as the keyboard sends them to the active window.
    for (const QChar c : text) {
        INPUT keys[2] = {};
        for (INPUT& key : keys) {
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = c.unicode();
            key.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    }
    QTest::qWait(200);
    press(window, VK_RETURN, L'\r');
    // Answered once the dialog is gone: a dialog asking again is a new window.
    return windowGoes(window, title);
}

bool closeWindow(ProgramRun& run, const QString& title) {
    const HWND window = findWindow(run.processId(), title.toStdWString());
    if (window == nullptr) {
        qWarning("the program shows no window titled \"%s\" to close", qPrintable(title));
        return false;
    }
    return PostMessageW(window, WM_CLOSE, 0, 0) != 0;
}

#else

bool closeWindow(ProgramRun&, const QString&) {
    return false;
}

bool answerWindow(ProgramRun&, const QString&, const QString&, bool) {
    return false;
}

#endif

}  // namespace kivrel::test
