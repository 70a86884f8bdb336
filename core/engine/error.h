// The one exception of the engine binding: anything the 7-Zip engine refuses or reports, with the
// engine's own wording. The archive core translates it into its own exceptions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kiv::engine {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, std::int32_t code = 0)
        : std::runtime_error(message), code_(code) {}

    // A password was missing, or the engine's checks failed where a wrong one is the likely cause.
    static Error passwordProblem(const std::string& message, std::int32_t code = 0) {
        Error error(message, code);
        error.passwordProblem_ = true;
        return error;
    }

    // The engine's result code when it gave one, else 0.
    std::int32_t code() const { return code_; }
    bool isPasswordProblem() const { return passwordProblem_; }

  private:
    std::int32_t code_;
    bool passwordProblem_ = false;
};

}  // namespace kiv::engine
