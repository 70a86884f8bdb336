// Watching the stand-in desktop program that a copy of the extension starts.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kivshell::test {

struct Launch {
    std::wstring commandLine;    // exactly as the program received it
    std::wstring currentFolder;  // the program's current folder at its start
};

// Puts the stand-in program beside a library copy as Kivrel.exe.
void placeStandIn(const std::filesystem::path& libraryFolder);

// Names a fresh record file and event in the environment, which the extension passes on to the
// program it starts; wait() then returns what one start recorded.
class StandInWatch {
  public:
    explicit StandInWatch(const std::filesystem::path& recordFolder);
    ~StandInWatch();
    StandInWatch(const StandInWatch&) = delete;
    StandInWatch& operator=(const StandInWatch&) = delete;

    // What the started program recorded, once it has also ended (so that its file may be replaced or
    // removed); nothing when no program reported within a minute (a bound for a broken run, not a
    // measurement). Throws when a program that reported has not ended a minute later.
    std::optional<Launch> wait();

  private:
    std::filesystem::path record_;
    HANDLE event_ = nullptr;
};

// How many processes this test program has started so far, its own children and theirs, counted by
// the system as they are created: a start shows here as soon as the call that made it returns.
unsigned long startedProcesses();

// The words a Windows program's argument list receives for a command line.
std::vector<std::wstring> argumentWords(const std::wstring& commandLine);

}  // namespace kivshell::test
