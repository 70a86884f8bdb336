#include "stand_in_watch.h"

#include <shellapi.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "common/paths.h"
#include "shell_library.h"
#include "support/system_failure.h"

namespace kivshell::test {

namespace {

constexpr DWORD kBrokenRunBoundMs = 60'000;
constexpr DWORD kEndPollMs = 10;

// Reads raw bytes, without line-end translation, and reinterprets them as wchar_t; an odd last
// byte is dropped, so 7 bytes give 3 characters.
std::wstring readUtf16(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

// A job that holds this process holds every process started from it as well.
HANDLE ownJob() {
    // Made once, on first use, and kept open until the process ends. Membership starts with that
    // first call: a process started earlier is outside the job and is not counted.
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr || !AssignProcessToJobObject(made, GetCurrentProcess())) {
            throw kiv::test::systemFailure("cannot count started processes");
        }
        return made;
    }();
    return job;
}

JOBOBJECT_BASIC_ACCOUNTING_INFORMATION jobAccounting() {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
    if (!QueryInformationJobObject(ownJob(), JobObjectBasicAccountingInformation, &info, sizeof(info),
                                   nullptr)) {
        throw kiv::test::systemFailure("cannot count started processes");
    }
    return info;
}

}  // namespace

void placeStandIn(const std::filesystem::path& libraryFolder) {
    if (!CopyFileW(standInProgram().c_str(), (libraryFolder / L"Kivrel.exe").c_str(), FALSE)) {
        throw kiv::test::systemFailure("cannot place the stand-in program in " +
                                       kiv::toUtf8Generic(libraryFolder));
    }
}

StandInWatch::StandInWatch(const std::filesystem::path& recordFolder) {
    // Process id and serial together keep names apart between watches and between test programs
    // running at once: the first watch in process 1234 gets the tag "1234-1".
    static int serial = 0;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    record_ = recordFolder / (L"launch-" + tag + L".txt");
    const std::wstring eventName = L"kivrel-stand-in-" + tag;
    // Manual reset, initially unset: the signal stays, so a program that reports before wait()
    // begins is not missed. One watch therefore serves one start.
    event_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    if (event_ == nullptr) {
        throw kiv::test::systemFailure("cannot create the event the stand-in program sets");
    }
    SetEnvironmentVariableW(L"KIVREL_STAND_IN_RECORD", record_.c_str());
    SetEnvironmentVariableW(L"KIVREL_STAND_IN_EVENT", eventName.c_str());
}

// The variables are shared by the whole process, so watches must not overlap: a newer one
// overwrites the names, and destroying either clears them.
StandInWatch::~StandInWatch() {
    SetEnvironmentVariableW(L"KIVREL_STAND_IN_RECORD", nullptr);
    SetEnvironmentVariableW(L"KIVREL_STAND_IN_EVENT", nullptr);
    CloseHandle(event_);
}

std::optional<Launch> StandInWatch::wait() {
    if (WaitForSingleObject(event_, kBrokenRunBoundMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    // The program has signalled but may still be ending, its file still in use: the next start
    // would find it so, and replacing or removing that file would fail.
    for (DWORD waited = 0; jobAccounting().ActiveProcesses > 1; waited += kEndPollMs) {
        // The bound adds up the nominal sleeps of 10 ms, so it is reached after 6000 polls.
        if (waited >= kBrokenRunBoundMs) {
            throw std::runtime_error("the started program has not ended within a minute of its report");
        }
        Sleep(kEndPollMs);
    }
    const std::wstring text = readUtf16(record_);
    const std::size_t newline = text.find(L'\n');
    if (newline == std::wstring::npos) {
        return std::nullopt;
    }
    return Launch{text.substr(0, newline), text.substr(newline + 1)};
}

// TotalProcesses also includes processes that have ended, unlike ActiveProcesses: after two starts
// it is 3 and the result is 2.
unsigned long startedProcesses() {
    // The test program itself is the first.
    return jobAccounting().TotalProcesses - 1;
}

std::vector<std::wstring> argumentWords(const std::wstring& commandLine) {
    int count = 0;
    // For an empty string this function returns the path of the running executable instead of no
    // words.
    LPWSTR* words = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> out;
    if (words == nullptr) {
        return out;
    }
    for (int i = 0; i < count; ++i) {
        out.emplace_back(words[i]);
    }
    // The array and its strings are one allocation, freed together, which is why the words were
    // copied first.
    LocalFree(words);
    return out;
}

}  // namespace kivshell::test
