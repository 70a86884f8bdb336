#include "tools.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/paths.h"

namespace kiv::test {
namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out.append("'\\''");
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

}  // namespace

ToolResult tryTool(const fs::path& folder, const std::vector<std::string>& command) {
    std::random_device seed;
    const fs::path log = fs::temp_directory_path() / ("kivrel-tool-" + std::to_string(seed()) + ".log");
    std::string line = "cd " + quoted(toUtf8Generic(folder)) + " &&";
    for (const std::string& argument : command) {
        line.append(" ").append(quoted(argument));
    }
    line.append(" </dev/null >").append(quoted(toUtf8Generic(log))).append(" 2>&1");
    ToolResult result;
    result.status = std::system(line.c_str());
    std::ostringstream output;
    output << std::ifstream(log).rdbuf();
    result.output = output.str();
    std::error_code ignored;
    fs::remove(log, ignored);
    return result;
}

std::string toolOutput(const fs::path& folder, const std::vector<std::string>& command) {
    ToolResult result = tryTool(folder, command);
    if (result.status != 0) {
        throw std::runtime_error(command.front() + " failed: " + result.output);
    }
    return std::move(result.output);
}

void runTool(const fs::path& folder, const std::vector<std::string>& command) {
    toolOutput(folder, command);
}

std::map<std::string, Bytes> readTree(const fs::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files[toUtf8Generic(fs::relative(entry.path(), root))] = readFile(entry.path());
        }
    }
    return files;
}

std::set<std::string> listTree(const fs::path& root) {
    std::set<std::string> paths;
    if (!fs::exists(root)) {
        return paths;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.insert(toUtf8Generic(fs::relative(entry.path(), root)));
    }
    return paths;
}

}  // namespace kiv::test
