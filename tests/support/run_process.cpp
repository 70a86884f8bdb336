/*
 * Runs a program to its end and returns its standard output, standard error and exit status, with
 * one implementation for Windows and one for POSIX. Both give the child a pipe for each stream,
 * close their own write ends after the start, and read both pipes side by side before collecting
 * the status. Closing is what lets reading end, and reading side by side keeps a child from
 * stalling on a full pipe. The text helpers at the top are compiled on both platforms.
 */
#include "support/run_process.h"

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "common/paths.h"
#include "common/utf8.h"
#include "support/system_failure.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kiv::test {

// Drops a carriage return only directly before a line feed, so a lone one survives: "a\r\r\n"
// becomes "a\r\n".
std::string normaliseLineEnds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

std::wstring windowsCommandLine(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments) {
    // Quoting as CommandLineToArgvW and the C runtime parse it back.
    const auto quote = [](const std::wstring& word) {
        // An empty word must be quoted or it would vanish from the line. Backslashes alone need no
        // quoting, since they are special only in front of a quote.
        if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
            return word;
        }
        std::wstring out = L"\"";
        // Counts a run of backslashes, held back until the next character shows whether they must
        // be doubled.
        std::size_t backslashes = 0;
        for (wchar_t c : word) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            if (c == L'"') {
                // Doubles the run and adds one more to escape the quote itself: one backslash
                // before a quote becomes three.
                out.append(backslashes * 2 + 1, L'\\');
            } else {
                out.append(backslashes, L'\\');
            }
            backslashes = 0;
            out += c;
        }
        out.append(backslashes * 2, L'\\');
        out += L'"';
        return out;
    };
    std::wstring line = quote(program.wstring());
    for (const auto& argument : arguments) {
        line += L' ';
        line += quote(utf8ToWide(argument));
    }
    return line;
}

#ifdef _WIN32

namespace {

struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h != nullptr && h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
};

// Reads until ReadFile fails, which happens once every write end of the pipe is closed.
std::string drain(HANDLE pipe) {
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        out.append(buffer, n);
    }
    return out;
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead.h, &outWrite.h, &inherit, 0) ||
        !CreatePipe(&errRead.h, &errWrite.h, &inherit, 0)) {
        throw systemFailure("cannot make the pipes for " + toUtf8Generic(program));
    }
    // The pipes were created with all ends inheritable; the child should get only the write ends,
    // so the read ends are taken out again.
    SetHandleInformation(outRead.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.h, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite.h;
    startup.hStdError = errWrite.h;
    // Not const, because CreateProcessW may write into the command-line buffer it is given.
    std::wstring line = windowsCommandLine(program, arguments);
    PROCESS_INFORMATION process{};
    const std::wstring cwd = folder.empty() ? std::wstring() : folder.wstring();
    if (!CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        cwd.empty() ? nullptr : cwd.c_str(), &startup, &process)) {
        throw systemFailure("cannot start " + toUtf8Generic(program));
    }
    // While this process holds a write end, drain() would never see the end of the output. Setting
    // the handle to null keeps the Handle destructor from closing it twice.
    CloseHandle(outWrite.h);
    outWrite.h = nullptr;
    CloseHandle(errWrite.h);
    errWrite.h = nullptr;
    ProcessResult result;
    // Standard error gets its own thread: read one after the other, a child filling the second
    // pipe would block while this side still waited on the first.
    std::thread errReader([&] { result.err = drain(errRead.h); });
    result.out = drain(outRead.h);
    errReader.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Codes above the int range turn negative: 0xC0000005 arrives as -1073741819.
    result.status = static_cast<int>(code);
    return result;
}

#else

namespace {

// In the child between fork and exec, where only async-signal-safe calls may run: writes
// "<prefix>errno <n>" and a line end to the standard error, which the parent reads as the run's.
void tellChildFailure(const std::string& prefix, int error) {
    char digits[12];
    int length = 0;
    do {
        // Fills the buffer from its end, as the digits come out lowest first: 13 puts '3' in the
        // last place and '1' before it, and the write starts at that '1'. The do loop gives 0 one
        // digit too.
        digits[sizeof digits - 1 - length++] = static_cast<char>('0' + error % 10);
        error /= 10;
    } while (error > 0 && length < static_cast<int>(sizeof digits));
    ssize_t ignored = write(2, prefix.data(), prefix.size());
    ignored = write(2, "errno ", 6);
    ignored = write(2, digits + sizeof digits - length, static_cast<std::size_t>(length));
    ignored = write(2, "\n", 1);
    (void)ignored;
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw systemFailure("cannot make the pipes for " + program.string());
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        // These pointers lead into the strings in words, which must not change or move before
        // execv has used them.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // Made before the fork: the child may not allocate.
    const std::string cannotEnter = "test: cannot enter " + folder.string() + ": ";
    const std::string cannotStart = "test: cannot start " + program.string() + ": ";
    const pid_t pid = fork();
    if (pid < 0) {
        throw systemFailure("cannot fork to start " + program.string());
    }
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            tellChildFailure(cannotEnter, errno);
            // _exit skips the exit handlers and the flushing of stdio buffers that the child
            // copied from the test program. A status of 127 may also come from the program itself;
            // the message on standard error tells the two apart.
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv failed, as a successful call never returns.
        tellChildFailure(cannotStart, errno);
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // Waits without a time limit until either pipe has something; poll skips entries whose
        // descriptor is negative.
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still in the pipe, so it too leads to a read, and
            // only a read without data closes the stream.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                } else {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#endif

}  // namespace kiv::test
