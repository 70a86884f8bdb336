#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace kiv::test {

// Runs the kiv program built beside the tests; output has "\r\n" turned into "\n".
ProcessResult kiv(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {});

std::string golden(const std::string& name);

// Standard error of a successful "a", "x" or "sfx": percentages, then the blanking of the line.
bool isProgressThenBlank(const std::string& err);

}  // namespace kiv::test
