#include "support/system_failure.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv::test {

std::string lastSystemError() {
#ifdef _WIN32
    const int code = static_cast<int>(GetLastError());
#else
    const int code = errno;
#endif
    return "error " + std::to_string(code) + ": " + std::system_category().message(code);
}

std::runtime_error systemFailure(const std::string& what) {
    return std::runtime_error("test: " + what + ": " + lastSystemError());
}

}  // namespace kiv::test
