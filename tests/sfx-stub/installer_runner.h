// Starting a built installer the way Explorer or a script would: CreateProcessW with an exact
// command line, so quotes, spaces and "/D=" arrive as written. Windows only.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test {

// A started installer; terminated when still running at destruction.
class StartedInstaller {
  public:
    // The command line is the quoted program, then a space and `arguments` when they are not empty.
    StartedInstaller(const std::filesystem::path& program, const std::wstring& arguments);
    ~StartedInstaller();
    StartedInstaller(const StartedInstaller&) = delete;
    StartedInstaller& operator=(const StartedInstaller&) = delete;

    // Waits for the end and returns the exit code; throws when it still runs after five minutes.
    DWORD wait();
    // Waits until the process shows a visible top-level window, or ends (then null); throws when it
    // does neither within five minutes.
    HWND waitForWindow();
    DWORD id() const { return process_.dwProcessId; }
    // The command line it was started with, for messages.
    const std::string& commandLine() const { return commandLine_; }

  private:
    std::string commandLine_;
    PROCESS_INFORMATION process_{};
};

// Starts the installer and waits for its exit code.
DWORD runInstaller(const std::filesystem::path& program, const std::wstring& arguments);

// Sets an environment variable of this process (children inherit it) and restores it when it ends.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const std::wstring& name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::wstring name_;
    std::wstring old_;
    bool had_ = false;
};

}  // namespace kiv::test
