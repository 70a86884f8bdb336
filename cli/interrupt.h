// Ctrl-C (SIGINT and SIGTERM; on Windows the console's Ctrl-C, Ctrl-Break and close events) does
// not kill the program: it asks the running command to stop, and the command's progress callback
// then throws kiv::Canceled, so the core's own cleanup runs (no half-written archive or file, no
// temporary file) and the program ends with status 2. A second request ends the program at once.
#pragma once

namespace kiv::cli {

// Installs the handlers; called once at start.
void cancelOnInterrupt();

// Throws kiv::Canceled once a stop was asked for; called from progress callbacks, on any thread.
void throwIfInterrupted();

// What a handler does on the first request; for tests.
void requestInterrupt() noexcept;
void clearInterrupt() noexcept;

#ifdef _WIN32
// The console control handler that cancelOnInterrupt installs: true (handled) for the first
// request, false for the next, so that Windows' default handler ends the program.
int __stdcall onConsoleControl(unsigned long event);
#endif

}  // namespace kiv::cli
