#include "interrupt.h"

#include <atomic>

#include "common/errors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace kiv::cli {

namespace {

// Set from a signal handler (or the console's handler thread): a lock-free atomic only.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifndef _WIN32

void onSignal(int) {
    requested.store(true);
    // The second request ends the program at once.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

#endif

}  // namespace

#ifdef _WIN32

int __stdcall onConsoleControl(unsigned long event) {
    if (requested.exchange(true)) {
        return FALSE;  // the second request: the default handler ends the program
    }
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // Windows ends the process as soon as this returns: wait here for the command to stop
        // (the program's exit ends this thread too) within the few seconds Windows allows.
        Sleep(INFINITE);
    }
    return TRUE;
}

void cancelOnInterrupt() {
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

#else

void cancelOnInterrupt() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

#endif

void throwIfInterrupted() {
    if (requested.load()) {
        throw Canceled();
    }
}

void requestInterrupt() noexcept {
    requested.store(true);
}

void clearInterrupt() noexcept {
    requested.store(false);
}

}  // namespace kiv::cli
