// Self-registration for the current user, called directly and through regsvr32 as the desktop
// program runs it, with the registry read back afterwards.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/utf8.h"
#include "registry_seed.h"
#include "shell_library.h"
#include "shell_notifications.h"
#include "support/system_failure.h"
#include "support/temp_dir.h"

namespace kivshell::test {
namespace {

// The registry's names, written out here on their own.
const std::wstring kClsidText = L"{6D3F0A52-91C4-4E27-8B5D-3A7E1C9F0462}";
// The keys are relative to HKEY_CURRENT_USER, where Software\Classes holds the user's own class
// registrations. The constants build on one another, so kClsidText has to stay defined first:
// within one source file such objects are initialised from top to bottom.
const std::wstring kClassKey = L"Software\\Classes\\CLSID\\" + kClsidText;
const std::wstring kServerKey = kClassKey + L"\\InprocServer32";
// The asterisk is a literal key name under which the shell keeps handlers for files of every type.
// Folders are not covered by it, hence the separate Directory key.
const std::wstring kFileHandlerKey = L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Kivrel";
const std::wstring kFolderHandlerKey = L"Software\\Classes\\Directory\\shellex\\ContextMenuHandlers\\Kivrel";
const std::wstring kApprovedKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
const std::wstring kDescription = L"Kivrel Shell Extension";

// name does not own its text. It points to literals or into kClsidText, which both live as long as
// the program.
struct Entry {
    std::wstring key;
    const wchar_t* name;  // null for the default value
    std::wstring data;
};

// The approval entry differs from the others: the class id is the name of a value in a key shared
// with other extensions, not a key of its own. Checks and clean-up therefore deal with that value
// and leave its key alone.
std::vector<Entry> entriesFor(const std::filesystem::path& library) {
    return {
        {kClassKey, nullptr, kDescription},
        {kServerKey, nullptr, library.wstring()},
        {kServerKey, L"ThreadingModel", L"Apartment"},
        {kFileHandlerKey, nullptr, kClsidText},
        {kFolderHandlerKey, nullptr, kClsidText},
        {kApprovedKey, kClsidText.c_str(), kDescription},
    };
}

// Every entry a string with its terminating zero counted in its size.
void expectRegistered(const std::filesystem::path& library) {
    for (const Entry& entry : entriesFor(library)) {
        SCOPED_TRACE(
            kiv::wideToUtf8(entry.key + L" : " + (entry.name != nullptr ? entry.name : L"(default)")));
        const auto value = readValue(HKEY_CURRENT_USER, entry.key, entry.name);
        // A failed ASSERT leaves only this helper, so the first missing entry ends the loop while
        // the calling test goes on.
        ASSERT_TRUE(value) << "missing";
        EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
        // For "Apartment" that is (9 + 1) * 2 = 20 bytes.
        EXPECT_EQ(value->bytes, (entry.data.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(value->text, entry.data);
    }
}

// kServerKey needs no check of its own, because a registry key cannot exist without its parent
// kClassKey.
void expectUnregistered() {
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kClassKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kFileHandlerKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kFolderHandlerKey));
    EXPECT_FALSE(readValue(HKEY_CURRENT_USER, kApprovedKey, kClsidText.c_str()));
}

// RegSetKeyValueW creates the key when it is missing, and a null name sets its default value.
void setString(const std::wstring& key, const wchar_t* name, const std::wstring& data) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

std::filesystem::path regsvr32() {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return std::filesystem::path(system) / L"regsvr32.exe";
}

// Runs regsvr32 with its standard handles on the null device and returns its exit status. Not through
// pipes: a process that Wine starts on the way (its desktop) inherits them and would hold them open.
DWORD runRegsvr32(const std::wstring& options, const std::filesystem::path& library) {
    // TRUE makes the handle inheritable. The child gets it only because CreateProcessW is also
    // told to pass on inheritable handles.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    if (nul == INVALID_HANDLE_VALUE) {
        throw kiv::test::systemFailure("cannot open the null device");
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    // One handle serves input and output alike, which is why it was opened for both reading and
    // writing.
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    // CreateProcessW may write into the command line it is given, so the line is a mutable string.
    // The quotes keep a path with spaces in one argument.
    std::wstring line = L"\"" + regsvr32().wstring() + L"\" " + options + L" \"" + library.wstring() + L"\"";
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(regsvr32().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // The error text is fetched before CloseHandle, which could replace the thread's last error.
    const std::string why = started ? std::string() : kiv::test::lastSystemError();
    CloseHandle(nul);
    if (!started) {
        throw std::runtime_error("test: cannot start " + kiv::wideToUtf8(line) + ": " + why);
    }
    // If the wait times out, this value (259) is returned, so a comparison with 0 fails.
    DWORD status = STILL_ACTIVE;
    // A bound for a broken run, not a measurement.
    if (WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &status);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// Each test starts and ends without the extension's registration in the user's hive.
class RegistrationTest : public ::testing::Test {
  protected:
    // Clearing beforehand as well removes what an aborted earlier run may have left.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear() {
        deleteTree(HKEY_CURRENT_USER, kClassKey);
        deleteTree(HKEY_CURRENT_USER, kFileHandlerKey);
        deleteTree(HKEY_CURRENT_USER, kFolderHandlerKey);
        // The result is ignored, since a value that does not exist is already the wanted state.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey.c_str(), kClsidText.c_str());
    }

    // The fixture outlives the locals of a test body, so every ShellLibrary there is destroyed
    // before this folder is.
    kiv::test::TempDir temp_;
};

TEST_F(RegistrationTest, WritesEveryEntry) {
    const auto copy = copyLibrary(temp_ / L"Apps");
    const ShellLibrary library(copy);
    AssociationChanges changes;
    EXPECT_EQ(library.registerServer(), S_OK);
    expectRegistered(copy);
    EXPECT_EQ(changes.count(), 1u) << "Explorer hears of the new handler";
}

TEST_F(RegistrationTest, RegisteringAgainRewritesAndRemovesNothing) {
    const auto copy = copyLibrary(temp_ / L"Apps");
    const ShellLibrary library(copy);
    ASSERT_EQ(library.registerServer(), S_OK);
    // One of the extension's own values is changed and a foreign one added. The first must come
    // back as Apartment; the second would be lost if registering deleted the key and created it
    // again.
    setString(kServerKey, L"ThreadingModel", L"Both");
    setString(kClassKey, L"Other", L"kept");
    EXPECT_EQ(library.registerServer(), S_OK);
    expectRegistered(copy);
    const auto other = readValue(HKEY_CURRENT_USER, kClassKey, L"Other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->text, L"kept");
}

TEST_F(RegistrationTest, TheLastLocationWins) {
    const auto first = copyLibrary(temp_ / L"first");
    const auto second = copyLibrary(temp_ / L"second");
    const ShellLibrary firstLibrary(first);
    const ShellLibrary secondLibrary(second);
    ASSERT_EQ(firstLibrary.registerServer(), S_OK);
    ASSERT_EQ(secondLibrary.registerServer(), S_OK);
    expectRegistered(second);
}

// A cut path would register a library that does not exist.
TEST_F(RegistrationTest, ALongInstallPathIsRegisteredWhole) {
    std::filesystem::path folder = temp_ / L"long";
    // Each pass adds 51 units, a separator and 50 letters. From a base of 60 the length runs 111,
    // 162, 213, 264, 315 and the loop stops, while each single name stays short enough for the
    // file system.
    while (folder.wstring().size() < 300) {
        folder /= std::wstring(50, L'p');
    }
    const auto copy = copyLibrary(folder);
    const ShellLibrary library(copy);
    ASSERT_EQ(library.registerServer(), S_OK);
    expectRegistered(copy);
    EXPECT_GT(copy.wstring().size(), static_cast<std::size_t>(MAX_PATH));
}

TEST_F(RegistrationTest, UnregisterRemovesOnlyWhatWasWritten) {
    const auto copy = copyLibrary(temp_ / L"Apps");
    const ShellLibrary library(copy);
    ASSERT_EQ(library.registerServer(), S_OK);
    const std::wstring neighbour = L"{00000000-1111-2222-3333-444444444444}";
    // This key sits beside the extension's own and its name starts with the same letters, so
    // removing the parent or matching by prefix would show.
    const std::wstring otherHandler = L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\KivrelTestOther";
    setString(kApprovedKey, neighbour.c_str(), L"another extension");
    setString(otherHandler, nullptr, neighbour);

    EXPECT_EQ(library.unregisterServer(), S_OK);
    expectUnregistered();
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kApprovedKey)) << "the approval key itself stays";
    EXPECT_TRUE(readValue(HKEY_CURRENT_USER, kApprovedKey, neighbour.c_str()));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, otherHandler));
    // clear() does not know these two entries, so the test removes them itself. The checks above
    // are EXPECTs so that a failure still gets here.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey.c_str(), neighbour.c_str());
    deleteTree(HKEY_CURRENT_USER, otherHandler);
}

TEST_F(RegistrationTest, UnregisterOnACleanProfileSucceeds) {
    const ShellLibrary library(builtLibrary());
    AssociationChanges changes;
    EXPECT_EQ(library.unregisterServer(), S_OK);
    EXPECT_EQ(library.unregisterServer(), S_OK);
    expectUnregistered();
    EXPECT_EQ(changes.count(), 2u) << "the shell is told each time";
}

// Only the class key and the server path decide; when the server path cannot be written nothing
// after it is, and the class key stays as it was written.
TEST_F(RegistrationTest, AServerPathThatCannotBeWrittenFails) {
    // Below a volatile key the system creates no lasting one.
    HKEY volatileKey = nullptr;
    // SetUp has just removed this key, and that matters: for an existing key the call would only
    // open it and ignore the volatile option.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kClassKey.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_WRITE, nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    // Closing the handle does not delete the key; it stays in place for the registration below,
    // and TearDown removes it.
    RegCloseKey(volatileKey);

    const ShellLibrary library(copyLibrary(temp_ / L"Apps"));
    AssociationChanges changes;
    EXPECT_EQ(library.registerServer(), E_FAIL);
    EXPECT_EQ(changes.count(), 0u) << "nothing for the shell to hear of";
    const auto description = readValue(HKEY_CURRENT_USER, kClassKey, nullptr);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->text, kDescription);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kServerKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kFileHandlerKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kFolderHandlerKey));
    EXPECT_FALSE(readValue(HKEY_CURRENT_USER, kApprovedKey, kClsidText.c_str()));
}

// As the desktop program registers and unregisters the extension: regsvr32, silently.
TEST_F(RegistrationTest, Regsvr32RegistersAndUnregisters) {
    const auto first = copyLibrary(temp_ / L"first");
    // The space in the folder name puts the quoting of the command line to the test.
    const auto second = copyLibrary(temp_ / L"second folder");
    ASSERT_EQ(runRegsvr32(L"/s", first), 0u);
    expectRegistered(first);
    // The first copy is not unregistered before this, so its server path has to be overwritten.
    ASSERT_EQ(runRegsvr32(L"/s", second), 0u);
    expectRegistered(second);

    ASSERT_EQ(runRegsvr32(L"/u /s", second), 0u);
    expectUnregistered();
    EXPECT_EQ(runRegsvr32(L"/u /s", second), 0u) << "also when nothing is registered";
    expectUnregistered();
}

}  // namespace
}  // namespace kivshell::test
