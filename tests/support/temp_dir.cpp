/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>

namespace kiv::test {

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0;; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("kivrel-test-" + std::to_string(random()));
        std::error_code error;
        // False without an error means the name already exists, so another random name is tried.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (attempt > 100) {
            throw std::filesystem::filesystem_error("create_directory", candidate, error);
        }
    }
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kiv::test
