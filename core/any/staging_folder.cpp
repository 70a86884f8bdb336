/*
 * Creates the folder in the constructor and removes it in the destructor. Creating is itself the
 * test for a free name, so nobody can take the name between a check and its use.
 */
#include "any/staging_folder.h"

#include <random>
#include <string>
#include <system_error>

#include "common/exclusive_files.h"

namespace kiv::any {
namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 100;

}  // namespace

StagingFolder::StagingFolder(const fs::path& name) {
    const fs::path temp = fs::temp_directory_path();
    std::random_device seed;
    // Two draws fill the 64-bit seed, the first one shifted into the upper half.
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        fs::path candidate = temp / name;
        if (attempt > 0) {
            candidate += "-";
            candidate += std::to_string(random());
        }
        if (createPrivateFolder(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw fs::filesystem_error("create_directory", temp / name, std::make_error_code(std::errc::file_exists));
}

StagingFolder::~StagingFolder() {
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace kiv::any
