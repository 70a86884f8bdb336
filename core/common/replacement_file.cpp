/*
 * Claims a fresh file beside the target, then either renames it over the target or deletes it on
 * destruction, with committed_ deciding which.
 */
#include "common/replacement_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "common/exclusive_files.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 100;

std::string randomSuffix(std::mt19937_64& random) {
    // Sixteen hex digits and the terminating NUL fill the 17 bytes exactly.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target) : target_(target) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Not the target's name with something added: that could pass the longest name a
        // folder allows.
        fs::path candidate = target.parent_path() / (".kivrel-" + randomSuffix(random) + ".tmp");
        // A false result costs one attempt and leads to a newly drawn name.
        if (createNewFile(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw fs::filesystem_error("create", target, std::make_error_code(std::errc::file_exists));
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
}

void ReplacementFile::commit() {
    // The flag follows the rename, so when replaceFile throws, the destructor still removes the
    // new file.
    replaceFile(path_, target_);
    committed_ = true;
}

}  // namespace kiv
