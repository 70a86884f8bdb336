#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test {

struct ProcessResult {
    int status = -1;
    std::string out;  // standard output, as bytes
    std::string err;  // standard error, as bytes
};

// Runs a program with exactly these arguments (UTF-8) in `folder`, waiting for it to end. On Windows
// the command line is built with the C runtime's quoting rules and passed to CreateProcessW as it
// stands, so empty words and quotes arrive exactly.
ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder = {});

// The same with a ready-made command line (Windows) or shell-free word list (elsewhere).
std::wstring windowsCommandLine(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments);

// Output with every "\r\n" turned into "\n", as the Windows C runtime writes line ends.
std::string normaliseLineEnds(std::string text);

}  // namespace kiv::test
