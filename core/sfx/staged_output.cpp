#include "sfx/staged_output.h"

#include <array>
#include <cstdint>
#include <string>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "kiv/crypto.h"
#include "sfx/new_file.h"

namespace kiv {
namespace {

std::filesystem::path randomSibling(const std::filesystem::path& target) {
    std::array<std::uint8_t, 8> random{};
    fillRandom(random);
    std::string name = ".kiv-sfx-";
    for (const std::uint8_t byte : random) {
        name += "0123456789abcdef"[byte >> 4];
        name += "0123456789abcdef"[byte & 15];
    }
    name += ".tmp";
    return target.parent_path() / name;
}

}  // namespace

StagedOutput::StagedOutput(const std::filesystem::path& target) : target_(target) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts && temporary_.empty(); ++attempt) {
        const auto candidate = randomSibling(target);
        std::error_code error;
        const NewFileResult result = createNewFile(candidate, error);
        if (result == NewFileResult::failed) {
            break;
        }
        if (result == NewFileResult::created) {
            temporary_ = candidate;
        }
    }
    if (!temporary_.empty()) {
        stream_.open(temporary_, std::ios::binary | std::ios::trunc);
        if (!stream_) {
            std::error_code ignored;
            std::filesystem::remove(temporary_, ignored);
        }
    }
    if (temporary_.empty() || !stream_) {
        throw KivError("cannot open output: " + toUtf8Generic(target));
    }
}

StagedOutput::~StagedOutput() {
    if (committed_ || temporary_.empty()) {
        return;
    }
    stream_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void StagedOutput::commit() {
    stream_.close();
    if (!stream_) {
        throw KivError("write failed");
    }
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        throw std::filesystem::filesystem_error("rename", temporary_, target_, error);
    }
    committed_ = true;
}

}  // namespace kiv
