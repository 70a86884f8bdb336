// Failures of the system calls that the tests' helpers make (starting a process, making a pipe, a
// window or an event), told with the reason the system gives, so that a failure says why.
#pragma once

#include <stdexcept>
#include <string>

namespace kiv::test {

// This thread's last error (GetLastError on Windows, errno elsewhere) as "error <n>: <text>". Call it
// right after the failed call: most other calls may change it.
std::string lastSystemError();

// "test: <what>: error <n>: <text>", to be thrown.
std::runtime_error systemFailure(const std::string& what);

}  // namespace kiv::test
