// How the archive core uses the 7-Zip engine: finding and loading it once per process, turning its
// errors into the core's exceptions, and the call protocol that lets a progress function stop an
// engine operation with its own exception.
//
// Protocol of every engine operation: engineGuard around the whole engine part; a ProgressHook
// attached just before the call that does the work; that call inside ProgressHook::run.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/first_error.h"
#include "common/progress.h"
#include "engine/archive_handler.h"
#include "engine/error.h"
#include "engine/library.h"

namespace kiv::any {

// Beside the program first, then the system's own place; UTF-8.
std::string enginePath();

// The process's engine, loaded on first use and kept to the end; a failed load is tried again on
// the next call. Throws kiv::KivError "cannot load 7-Zip engine (7zip.dll): " + reason.
const engine::Library& loadEngine();

// kiv::BadPassword when the engine's error is a password problem (whatever its words, which may
// hold item names), otherwise kiv::KivError "7-Zip engine: " + message.
[[noreturn]] void translateEngineError(const engine::Error& error);

// Refuses, before anything is done, a password the engine cannot encrypt the format's entries with:
// zip entries are encrypted the traditional way, which takes printable ASCII only (the engine would
// refuse any other with a bare "invalid argument"); 7z takes any. kiv::KivError.
void checkPassword(engine::Format format, const std::string& password);

template <typename Work>
decltype(auto) engineGuard(Work&& work) {
    try {
        return work();
    } catch (const engine::Error& error) {
        translateEngineError(error);
    }
}

// Connects a ProgressFn to one engine operation. What the function throws stops the engine and is
// kept, to leave the operation in place of the engine's "aborted".
class ProgressHook {
  public:
    ProgressHook();
    // Takes its callbacks off the handler again: a later operation on the same handler must not
    // report to this operation's progress function.
    ~ProgressHook();
    ProgressHook(const ProgressHook&) = delete;
    ProgressHook& operator=(const ProgressHook&) = delete;

    // Reports (done, total) with total = initialTotal until the engine announces its own. An empty
    // progress function installs nothing.
    void attach(engine::ArchiveHandler& handler, const ProgressFn& progress, std::uint64_t initialTotal);
    void rethrowIfFailed() const;

    // Runs the call that does the work. What the progress function threw wins over the engine's
    // own error, and over its success too: an engine that finishes although told to stop must not
    // turn a cancel into a completed operation.
    template <typename Work>
    void run(Work&& work) {
        try {
            work();
        } catch (const engine::Error&) {
            rethrowIfFailed();
            throw;
        }
        rethrowIfFailed();
    }

  private:
    engine::ArchiveHandler* handler_ = nullptr;          // set once callbacks are installed
    std::shared_ptr<std::atomic<std::uint64_t>> total_;  // the engine may announce it from any thread
    // The first exception of the progress function; recorded from the engine's callbacks.
    std::shared_ptr<FirstError> error_;
};

}  // namespace kiv::any
