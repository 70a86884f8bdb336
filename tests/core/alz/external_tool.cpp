/*
 * Runs command-line programs through the shell and hands back exit status and combined output.
 * runTool builds one quoted command, reads its output through a Pipe to the end, then closes the
 * Pipe for the status; toolAvailable is itself a runTool call, to sh. On Windows both are stubs:
 * no tool is found, and runTool gives the default status -1.
 */
#include "external_tool.h"

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdio>
#endif

namespace kiv::test {

#ifdef _WIN32

bool toolAvailable(const std::string&) {
    return false;
}

ToolResult runTool(const std::string&, const std::vector<std::string>&) {
    return {};
}

#else

namespace {

std::string quoted(const std::string& argument) {
    std::string out = "'";
    for (const char c : argument) {
        // Nothing can be escaped inside single quotes, so the string is closed, a quote added and
        // the string reopened: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// popen's stream, closed exactly once; close() hands back the exit status.
class Pipe {
  public:
    explicit Pipe(const std::string& command) : stream_(popen(command.c_str(), "r")) {}
    ~Pipe() {
        if (stream_ != nullptr) {
            pclose(stream_);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    FILE* get() const { return stream_; }
    int close() {
        const int status = pclose(stream_);
        // Keeps the destructor from closing the stream a second time.
        stream_ = nullptr;
        return status;
    }

  private:
    FILE* stream_;
};

}  // namespace

bool toolAvailable(const std::string& name) {
    return runTool("sh", {"-c", "command -v " + quoted(name)}).status == 0;
}

ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = quoted(program);
    for (const std::string& argument : arguments) {
        command += ' ' + quoted(argument);
    }
    command += " </dev/null 2>&1";
    ToolResult result;
    Pipe pipe(command);
    if (pipe.get() == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pipe.close();
    // A shell ended by a signal gives -1, as does a failed popen.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#endif

}  // namespace kiv::test
