// What both .kiv harnesses do with an archive file: open, list, extract everything, then by name.
#pragma once

#include <filesystem>

namespace kiv::fuzz {

void exerciseKivArchive(const std::filesystem::path& archive);

}  // namespace kiv::fuzz
