// The first error of an operation whose work runs on several threads (a pipeline's workers, the
// engine's callbacks): later errors are dropped, and the operation's own thread rethrows the kept
// one, as the very same exception object.
#pragma once

#include <exception>
#include <mutex>

namespace kiv {

class FirstError {
  public:
    // Keeps error unless one is kept already; true when this one was kept.
    bool record(std::exception_ptr error) noexcept {
        std::lock_guard lock(mutex_);
        if (error_) {
            return false;
        }
        error_ = std::move(error);
        return true;
    }

    bool holdsError() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(error_);
    }

    void rethrowIfAny() const {
        std::exception_ptr error;
        {
            std::lock_guard lock(mutex_);
            error = error_;
        }
        if (error) {
            std::rethrow_exception(error);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::exception_ptr error_;
};

}  // namespace kiv
