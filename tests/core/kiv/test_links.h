// Links for tests, made the same way on every platform: a symbolic link elsewhere; on Windows a
// Windows symbolic link, or under Wine (which has none of its own: CreateSymbolicLinkW does
// nothing there) a Unix link, which Wine shows as a reparse point where it leads to a folder and
// which only Unix tools, which Wine can start, make or remove.
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/utf8.h"
#include "support/system_failure.h"
#endif

namespace kiv::test {

namespace fs = std::filesystem;

#ifdef _WIN32

inline bool isReparsePoint(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

class UnixTools {
  public:
    UnixTools() {
        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        unixName_ = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    }

    bool available() const { return unixName_ != nullptr; }

    // Runs /bin/<tool> with the paths and waits until done() holds (a Unix process cannot be
    // waited for through its handle). Empty when it did; otherwise why not.
    template <typename Done>
    std::string run(const wchar_t* tool, const std::vector<std::wstring>& words, Done done) const {
        std::wstring command = tool;
        for (const auto& word : words) {
            command += L" " + word;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const std::wstring program = std::wstring(L"Z:\\bin\\") + tool;
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return "cannot start " + wideToUtf8(command) + ": " + lastSystemError();
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // A bound for a broken run, not a measurement: a busy machine may take long to start it.
        for (int attempt = 0; attempt < 12000 && !done(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done() ? std::string() : wideToUtf8(command) + " had not done it after two minutes";
    }

    std::wstring path(const fs::path& path) const {
        char* name = unixName_(path.c_str());
        const std::string text = name != nullptr ? name : "";
        HeapFree(GetProcessHeap(), 0, name);
        return std::wstring(text.begin(), text.end());  // the test folder's name is ASCII
    }

  private:
    using UnixName = char*(CDECL*)(LPCWSTR);
    UnixName unixName_ = nullptr;
};

inline bool makeLink(const fs::path& target, const fs::path& at) {
    fs::create_directories(at.parent_path());
    const DWORD kind = fs::is_directory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (CreateSymbolicLinkW(at.c_str(), target.c_str(),
                            kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        isReparsePoint(at)) {
        return true;
    }
    const UnixTools unix;
    if (!unix.available()) {
        return false;
    }
    // Under Wine a Unix link can always be made: one that does not come is a failure, not a reason
    // to skip.
    const std::string failure = unix.run(L"ln", {L"-s", unix.path(target), unix.path(at)}, [&] {
        return GetFileAttributesW(at.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    if (!failure.empty()) {
        throw std::runtime_error("test: cannot make the link " + wideToUtf8(at.wstring()) + ": " + failure);
    }
    // Wine shows a Unix link as a reparse point only where it leads to a folder; a link to a file
    // looks like that file to Windows programs.
    return isReparsePoint(at);
}

inline bool isLink(const fs::path& path) {
    return isReparsePoint(path);
}

// Removes the links themselves before the folder is cleaned up, which would follow them.
struct LinksRemoved {
    ~LinksRemoved() {
        for (const auto& link : links) {
            if (!RemoveDirectoryW(link.c_str()) && !DeleteFileW(link.c_str()) &&
                GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
                const UnixTools unix;
                if (unix.available()) {
                    unix.run(L"rm", {unix.path(link)},
                             [&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
                }
            }
        }
    }
    std::vector<fs::path> links;
};

#else

// False where the system lets no link be made.
inline bool makeLink(const fs::path& target, const fs::path& at) {
    fs::create_directories(at.parent_path());
    std::error_code error;
    if (fs::is_directory(target)) {
        fs::create_directory_symlink(target, at, error);
    } else {
        fs::create_symlink(target, at, error);
    }
    return !error;
}

inline bool isLink(const fs::path& path) {
    return fs::is_symlink(path);
}

// Nothing to do: the folder's cleanup removes links without following them.
struct LinksRemoved {
    std::vector<fs::path> links;
};

#endif

}  // namespace kiv::test
