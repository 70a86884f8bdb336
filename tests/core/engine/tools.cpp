/*
 * Runs command-line programs for tests through a shell and returns their exit status and output.
 * tryTool builds one shell line that sends the output to a log file and the status to a second
 * file, lets runShell execute it, then reads and removes both. toolOutput and runTool build on it
 * and turn a non-zero status into an exception.
 */
#include "tools.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/paths.h"
#include "support/run_process.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv::test {
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Under Wine the tools are the host's own programs: Wine starts a Unix executable named by its
// path, and the files must be named as the host knows them.
std::string hostPath(const fs::path& path) {
    using UnixName = char* (*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Wine's kernel32.dll exports this function and Windows' own does not, so null means there is
    // no Unix host.
    if (unixName == nullptr) {
        throw std::runtime_error("Debian's tools run only under Wine");
    }
    char* name = unixName(fs::absolute(path).c_str());
    if (name == nullptr) {
        throw std::runtime_error("no host path for " + toUtf8Generic(path));
    }
    std::string out(name);
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Wine neither waits for a Unix program nor learns its exit status, so the shell line leaves its
// status in a file, renamed into place as its last step.
void runShell(const std::string& line, const fs::path& status) {
    runProcess("/bin/sh", {"-c", line});
    for (int waited = 0; !fs::exists(status); ++waited) {
        // 6000 rounds of 100 ms are the ten minutes of the message.
        if (waited == 6000) {
            throw std::runtime_error("a tool did not finish within ten minutes: " + line);
        }
        Sleep(100);
    }
}

#else

std::string hostPath(const fs::path& path) {
    return toUtf8Generic(path);
}

// std::system returns after the shell has ended, so nothing has to wait for the status file.
void runShell(const std::string& line, const fs::path&) {
    if (std::system(line.c_str()) == -1) {
        throw std::runtime_error("cannot start a shell");
    }
}

#endif

// In single quotes a shell takes each character literally except the quote itself, which has to
// close the string, stand escaped and open it again: it's becomes 'it'\''s'.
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
    const std::string base = "kivrel-tool-" + std::to_string(seed());
    const fs::path log = fs::temp_directory_path() / (base + ".log");
    const fs::path status = fs::temp_directory_path() / (base + ".status");
    std::string line = "(cd " + quoted(hostPath(folder)) + " &&";
    for (const std::string& argument : command) {
        line.append(" ").append(quoted(argument));
    }
    const std::string statusName = quoted(hostPath(status));
    // If cd fails, the command is skipped and $? is the status of cd. Input from /dev/null gives a
    // tool that asks a question end of file instead of a wait.
    line.append(") </dev/null >").append(quoted(hostPath(log))).append(" 2>&1; echo $? >");
    line.append(statusName).append(".part && mv ").append(statusName).append(".part ").append(statusName);
    runShell(line, status);
    ToolResult result;
    // If the file cannot be opened, status keeps its initial -1 and counts as a failure.
    std::ifstream(status) >> result.status;
    std::ostringstream output;
    output << std::ifstream(log).rdbuf();
    result.output = output.str();
    std::error_code ignored;
    fs::remove(log, ignored);
    fs::remove(status, ignored);
    return result;
}

std::string toolOutput(const fs::path& folder, const std::vector<std::string>& command) {
    ToolResult result = tryTool(folder, command);
    if (result.status != 0) {
        throw std::runtime_error(command.front() + " failed: " + result.output);
    }
    // A member of a local is not moved on return by itself; without std::move it would be copied.
    return std::move(result.output);
}

void runTool(const fs::path& folder, const std::vector<std::string>& command) {
    toolOutput(folder, command);
}

}  // namespace kiv::test
