/*
 * Converts between the file clock and milliseconds since the Unix epoch, without reporting
 * failures: a time that cannot be read becomes 0.
 */
#include "kiv/file_times.h"

#include <chrono>
#include <system_error>

namespace kiv {
namespace fs = std::filesystem;

std::int64_t fileTimeMs(const fs::path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) {
        return 0;
    }
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

void setFileTimeMs(const fs::path& path, std::int64_t ms) {
    // Zero is what fileTimeMs returns on failure, so such a time is never stamped on a file.
    if (ms <= 0) {
        return;
    }
    const std::chrono::sys_time<std::chrono::milliseconds> system{std::chrono::milliseconds(ms)};
    std::error_code ignored;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system), ignored);
}

}  // namespace kiv
