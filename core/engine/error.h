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

    // The engine's result code when it gave one, else 0.
    std::int32_t code() const { return code_; }

  private:
    std::int32_t code_;
};

}  // namespace kiv::engine
