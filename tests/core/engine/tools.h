// Debian's archivers run from a test, and what a folder holds afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace kiv::test {

struct ToolResult {
    int status = -1;     // 0 = success
    std::string output;  // standard output and error together
};

// Runs the program in the folder with the arguments (each passed verbatim).
ToolResult tryTool(const std::filesystem::path& folder, const std::vector<std::string>& command);
// The same, throwing std::runtime_error with the program's output when it fails.
void runTool(const std::filesystem::path& folder, const std::vector<std::string>& command);
std::string toolOutput(const std::filesystem::path& folder, const std::vector<std::string>& command);

}  // namespace kiv::test
