// Modification times of files and folders, in milliseconds since 1970-01-01 UTC. On Windows the
// C runtime behind std::filesystem keeps only seconds and cannot touch folders, so the Win32 calls
// are used there directly.
#include "common/file_times.h"

#include <chrono>
#include <cstdint>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv {
namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

// FILETIME counts 100-nanosecond steps since 1601-01-01.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

std::int64_t toMs(const FILETIME& time) {
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - kUnixEpochIn100ns) / 10000;
}

// The largest time a FILETIME can hold, in milliseconds after 1970.
constexpr std::int64_t kMaxMs = (INT64_MAX - kUnixEpochIn100ns) / 10000;

FILETIME fromMs(std::int64_t ms) {
    const auto ticks = static_cast<std::uint64_t>(ms * 10000 + kUnixEpochIn100ns);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

}  // namespace

std::int64_t fileTimeMs(const fs::path& path) {
    // Opening the path follows links, as the time of the file itself is wanted.
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FILETIME written;
    const bool ok = GetFileTime(handle, nullptr, nullptr, &written) != 0;
    CloseHandle(handle);
    return ok ? toMs(written) : 0;
}

void setFileTimeMs(const fs::path& path, std::int64_t ms) {
    if (ms <= 0 || ms > kMaxMs) {
        return;  // not recorded, or beyond what the system can hold (a damaged archive)
    }
    HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    const FILETIME written = fromMs(ms);
    SetFileTime(handle, nullptr, nullptr, &written);
    CloseHandle(handle);
}

#else

std::int64_t fileTimeMs(const fs::path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) {
        return 0;
    }
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

void setFileTimeMs(const fs::path& path, std::int64_t ms) {
    // The file clock counts nanoseconds in 64 bits: later times (a damaged archive) would wrap.
    if (ms <= 0 || ms > INT64_MAX / 1000000) {
        return;
    }
    const std::chrono::sys_time<std::chrono::milliseconds> system{std::chrono::milliseconds(ms)};
    std::error_code ignored;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system), ignored);
}

#endif

}  // namespace kiv
