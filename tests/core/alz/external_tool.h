// Running Debian's command-line tools from a test. None of them exists under Wine, where every
// tool counts as missing.
#pragma once

#include <string>
#include <vector>

namespace kiv::test {

bool toolAvailable(const std::string& name);

struct ToolResult {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Arguments are passed through the shell, each one single-quoted.
ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace kiv::test
