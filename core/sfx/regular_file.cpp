/*
 * Queries the status once and separates absence, an ordinary false, from a query that failed.
 */
#include "sfx/regular_file.h"

#include <system_error>

namespace kiv {

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file may also set error, so the type decides.
    if (error && status.type() != std::filesystem::file_type::not_found) {
        throw std::filesystem::filesystem_error("status", path, error);
    }
    return std::filesystem::is_regular_file(status);
}

}  // namespace kiv
