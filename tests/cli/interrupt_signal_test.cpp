// Ctrl-C and SIGTERM while the program works: the command is cancelled, nothing half-written
// stays (an older archive of the same name is kept, no temporary file, no cut-short file), and
// the exit status is 2.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It is passed on so that the child gets the same
// environment as the test.
extern char** environ;

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct Interrupted {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string err;
};

// Runs kiv, and once its first percentage shows, stops it, sends the signal and lets it go on: the
// signal arrives while work remains, however fast the machine.
Interrupted runAndSignal(const std::vector<std::string>& arguments, int signal) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's error stream becomes the pipe, and its standard output is thrown away, so the
    // parent has one stream to watch.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {KIV_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, KIV_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the stream after the child exits.
    close(pipeEnds[1]);

    Interrupted result;
    bool signalled = false;
    char buffer[256];
    // Reads on until the child closes the stream, even after the signal: this collects the final
    // message and keeps the child from blocking on a full pipe. The search covers all text so far.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        result.err.append(buffer, static_cast<std::size_t>(n));
        if (!signalled && result.err.find('%') != std::string::npos) {
            kill(child, SIGSTOP);
            // A stopped process does not act on this signal until it is continued, so it takes
            // effect as the work resumes. The flag makes sure it is sent once.
            kill(child, signal);
            kill(child, SIGCONT);
            signalled = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(signalled) << "no progress was shown: " << result.err;
    // A child killed by the signal did not exit by itself, so its status stays -1 and the tests'
    // expected 2 fails.
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

// Names directly inside the folder, as a set because a directory iterator promises no order.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The parameter is the number of the signal to send.
class InterruptSignal : public ::testing::TestWithParam<int> {};

TEST_P(InterruptSignal, CreatingKeepsTheOlderArchiveAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    // 48 MiB on a single thread leave plenty of work after the first percentage.
    test::writeFile(dir / "big.bin", test::textBytes(48 << 20));
    test::writeFile(dir / "old.kiv", std::string("the older archive"));
    // The second round uses the same folder, so it also relies on the first having left "old.kiv"
    // in place.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "single");
        std::vector<std::string> arguments = {
            "a", (dir / "old.kiv").string(), (dir / "big.bin").string(), "-m", "max", "-l", "0", "-t", "1"};
        if (split) {
            arguments.insert(arguments.end(), {"-v", "4"});
        }
        const Interrupted run = runAndSignal(arguments, GetParam());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("operation canceled"), std::string::npos) << run.err;
        // The text written above has 17 characters; another size would mean that the archive was
        // replaced.
        EXPECT_EQ(test::readFile(dir / "old.kiv").size(), 17u) << "the older archive is kept";
        // Comparing the full set of names catches any leftover, whatever a temporary file or a
        // volume part is called.
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"big.bin", "old.kiv"}));
    }
}

TEST_P(InterruptSignal, ExtractingLeavesNoCutShortFile) {
    test::TempDir dir;
    const Bytes first = test::randomBytes(1000, 7);
    const Bytes big = test::textBytes(40 << 20);
    test::writeFile(dir / "in" / "a.bin", first);
    test::writeFile(dir / "in" / "big.bin", big);
    WriteOptions options;
    options.codec = 2;
    options.level = 0;
    // The archive is made inside the test process, so the signal can hit nothing but the
    // extraction.
    create(dir / "a.kiv", {dir / "in" / "a.bin", dir / "in" / "big.bin"}, options, {});
    const Interrupted run =
        runAndSignal({"x", (dir / "a.kiv").string(), "-o", (dir / "out").string(), "-t", "1"}, GetParam());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("operation canceled"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out" / "big.bin")) << "cut short";
    // The small file may or may not have been written when the signal lands, so its absence is
    // accepted, but if it exists it must be whole.
    if (fs::exists(dir / "out" / "a.bin")) {
        EXPECT_EQ(test::readFile(dir / "out" / "a.bin"), first);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace
}  // namespace kiv

#endif
