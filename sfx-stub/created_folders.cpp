#include "created_folders.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "installer_text.h"
#include "system_error_text.h"

namespace kiv::stub {
namespace {

namespace fs = std::filesystem;

// The shortest length at which CreateDirectoryW needs the extended form: a folder path must leave
// room for an 8.3 file name below MAX_PATH.
constexpr std::size_t kLongFolder = MAX_PATH - 12;

// The full path, in the extended "\\?\" form when it is long, without separators at its end.
std::wstring systemForm(const fs::path& folder) {
    std::wstring full = folder.native();
    const DWORD need = GetFullPathNameW(full.c_str(), 0, nullptr, nullptr);
    if (need != 0) {
        std::wstring buffer(need, L'\0');
        const DWORD got = GetFullPathNameW(full.c_str(), need, buffer.data(), nullptr);
        if (got != 0 && got < need) {
            buffer.resize(got);
            full = std::move(buffer);
        }
    }
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    if (full.size() < kLongFolder || full.starts_with(L"\\\\?\\")) {
        return full;
    }
    return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

[[noreturn]] void throwCannotCreate(const fs::path& folder, DWORD error) {
    throw KivError("cannot create install folder \"" + toUtf8(folder.native()) + "\" (" +
                   toUtf8(systemErrorText(error)) + ")");
}

// How much of a full path names its drive or share ("C:\", "\\server\share\", with or without
// the extended prefix): the part no installation creates.
std::size_t rootLength(const std::wstring& path) {
    std::size_t start = 0;
    bool share = false;
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        start = 8;
        share = true;
    } else if (path.starts_with(L"\\\\?\\")) {
        start = 4;
    } else if (path.starts_with(L"\\\\")) {
        start = 2;
        share = true;
    }
    if (!share) {
        return std::min(path.size(), start + 3);  // "C:\"
    }
    // Past the server's name and the share's name.
    std::size_t end = path.find_first_of(L"\\/", start);
    end = end == std::wstring::npos ? end : path.find_first_of(L"\\/", end + 1);
    return end == std::wstring::npos ? path.size() : end + 1;
}

bool isFolder(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CreatedFolders::CreatedFolders(const fs::path& folder) {
    // The missing folders, from the install folder up to the first one that exists.
    std::vector<fs::path> missing;
    const std::wstring target = systemForm(folder);
    const std::size_t root = rootLength(target);
    for (std::wstring current = target; current.size() > root;) {
        const DWORD attributes = GetFileAttributesW(current.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (current == target && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                throwCannotCreate(folder, ERROR_FILE_EXISTS);
            }
            break;  // a file further up makes the next creation fail with the system's reason
        }
        missing.push_back(current);
        const std::size_t cut = current.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut < root) {
            break;
        }
        current.resize(cut);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (CreateDirectoryW(it->c_str(), nullptr)) {
            created_.push_back(*it);
            continue;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS && isFolder(*it)) {
            continue;  // made by someone else meanwhile: not ours to remove
        }
        removeCreated();
        throwCannotCreate(folder, error);
    }
}

CreatedFolders::~CreatedFolders() {
    removeCreated();
}

void CreatedFolders::removeCreated() noexcept {
    // RemoveDirectoryW leaves a folder that is not empty, and with it every folder above.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        RemoveDirectoryW(it->c_str());
    }
    created_.clear();
}

}  // namespace kiv::stub
