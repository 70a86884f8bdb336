/*
 * Finds the engine library, loads it once per process and turns engine errors into KivError or
 * BadPassword. A ProgressHook shares a total and an error slot with the callbacks it puts on a
 * handler. The engine's announced total feeds each progress report, and a caught exception waits
 * in the slot until rethrowIfFailed raises it.
 */
#include "any/engine_support.h"

#include <filesystem>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "common/program_file.h"
#include "engine/platform.h"

namespace kiv::any {
namespace fs = std::filesystem;

std::string enginePath() {
    const fs::path folder = programFolder();
    if (!folder.empty()) {
        for (const std::string& name : engine::platform::engineNamesBesideProgram()) {
            const fs::path candidate = folder / name;
            std::error_code error;
            const bool found = fs::exists(candidate, error);
            // A name that is merely absent leaves error clear and the loop goes on; only a failed
            // lookup throws.
            if (error) {
                throw fs::filesystem_error("exists", candidate, error);
            }
            if (found) {
                return toUtf8Generic(candidate);
            }
        }
    }
    return engine::platform::engineFallback();
}

const engine::Library& loadEngine() {
    try {
        // A constructor that throws leaves the static unmade, so the next call tries again.
        static const engine::Library library(pathFromUtf8(enginePath()));
        return library;
    } catch (const engine::Error& error) {
        // Only engine::Error is reworded; a filesystem_error from enginePath passes through
        // unchanged.
        throw KivError(std::string("cannot load 7-Zip engine (7zip.dll): ") + error.what());
    }
}

void checkPassword(engine::Format format, const std::string& password) {
    if (format != engine::Format::Zip) {
        return;
    }
    for (const char c : password) {
        // In UTF-8 "é" starts with 0xC3, which is 195 after the cast and fails the upper bound.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7F) {
            throw KivError(
                "a zip password can hold only ASCII letters, digits, blanks and symbols (use .7z or .kiv)");
        }
    }
}

void translateEngineError(const engine::Error& error) {
    if (error.isPasswordProblem()) {
        throw BadPassword();
    }
    throw KivError(std::string("7-Zip engine: ") + error.what());
}

ProgressHook::ProgressHook()
    : total_(std::make_shared<std::atomic<std::uint64_t>>(0)), error_(std::make_shared<FirstError>()) {}

ProgressHook::~ProgressHook() {
    if (handler_ != nullptr) {
        handler_->setTotalCallback({});
        handler_->setProgressCallback({});
    }
}

void ProgressHook::attach(engine::ArchiveHandler& handler, const ProgressFn& progress,
                          std::uint64_t initialTotal) {
    *total_ = initialTotal;
    if (!progress) {
        return;
    }
    // Set before either callback is installed, so the destructor clears both even if installing
    // one throws. The handler must outlive the hook.
    handler_ = &handler;
    handler.setTotalCallback([total = total_](std::uint64_t t) { *total = t; });
    // The exception is stored instead of crossing the engine's frames; returning false asks the
    // engine to stop.
    handler.setProgressCallback([total = total_, error = error_, progress](std::uint64_t done) {
        try {
            progress(done, *total);
            return true;
        } catch (...) {
            error->record(std::current_exception());
            return false;
        }
    });
}

void ProgressHook::rethrowIfFailed() const {
    error_->rethrowIfAny();
}

}  // namespace kiv::any
