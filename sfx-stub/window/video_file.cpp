/*
 * Gives the video bytes a file on disk whose lifetime follows its VideoFile object. A non-empty
 * path_ means ownership: it is set only after a complete write, and moving hands it over, so one
 * object deletes the file.
 */
#include "window/video_file.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <random>
#include <utility>

namespace kiv::stub {

namespace {

// Names are random; an existing file is never opened, so a taken name only costs another try.
constexpr int kNameAttempts = 32;

bool writeAll(HANDLE file, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit count, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        // Zero bytes written counts as failure, otherwise the loop might never end.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

VideoFile VideoFile::create(const std::filesystem::path& folder, const std::vector<std::uint8_t>& bytes) {
    VideoFile made;
    if (!folder.is_absolute()) {
        return made;
    }
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"kiv-sfx-bg-%08x%08x.mp4", static_cast<unsigned>(random()),
                      static_cast<unsigned>(random()));
        const std::filesystem::path candidate = folder / name;
        HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Only a taken name is worth another try; other errors, such as a missing folder,
            // would repeat.
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return made;
        }
        const bool written = writeAll(file, bytes);
        // Closed before any deletion, because the handle does not share delete access.
        const bool closed = CloseHandle(file) != 0;
        if (!written || !closed) {
            DeleteFileW(candidate.c_str());
            return made;
        }
        made.path_ = candidate;
        return made;
    }
    return made;
}

VideoFile::~VideoFile() {
    if (!path_.empty()) {
        DeleteFileW(path_.c_str());
    }
}

// Empties the source explicitly, so its destructor cannot delete the file now owned here.
VideoFile::VideoFile(VideoFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

VideoFile& VideoFile::operator=(VideoFile&& other) noexcept {
    if (this != &other) {
        // The file held so far would lose its only owner, so it is deleted first.
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
        }
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

}  // namespace kiv::stub
