/*
 * Runs the program and loads expected texts for the command-line tests, with line ends normalised
 * on both sides so that comparisons hold on every platform.
 */
#include "tests/cli/cli_runner.h"

#include <regex>

#include "support/files.h"

namespace kiv::test {

ProcessResult kiv(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    ProcessResult result = runProcess(KIV_PROGRAM, arguments, folder);
    result.out = normaliseLineEnds(result.out);
    result.err = normaliseLineEnds(result.err);
    return result;
}

std::string golden(const std::string& name) {
    const Bytes bytes = readFile(std::filesystem::path(KIV_GOLDEN_DIR) / name);
    return normaliseLineEnds(std::string(bytes.begin(), bytes.end()));
}

bool isProgressThenBlank(const std::string& err) {
    // Percentages are optional but the closing blank is not: "\r 50% \r      \r" matches, "\r 50%
    // " alone does not.
    static const std::regex pattern("(\\r[ 0-9]{3}% )*\\r      \\r");
    return std::regex_match(err, pattern);
}

}  // namespace kiv::test
