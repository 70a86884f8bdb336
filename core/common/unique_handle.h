// Sole owner of one Windows handle (kernel object, registry key, GDI object, WinHTTP handle...), closed
// once when the owner goes. The closer is a small callable type; a stateful one (a function taken from a
// library loaded at run time) travels with the handle. Windows only.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

namespace kiv {

template <typename Handle, typename Closer>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, means "no handle" like null.
    explicit UniqueHandle(Handle handle, Closer closer = Closer()) noexcept
        : handle_(withoutInvalid(handle)), closer_(std::move(closer)) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), closer_(std::move(other.closer_)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.handle_, nullptr));
            closer_ = std::move(other.closer_);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // Closes the handle held (if any) and takes `handle`. True when closing worked or there was nothing
    // to close, for callers that must know a written file was closed cleanly.
    bool reset(Handle handle = nullptr) noexcept {
        const Handle previous = std::exchange(handle_, withoutInvalid(handle));
        if (previous == nullptr) {
            return true;
        }
        if constexpr (std::is_same_v<decltype(closer_(previous)), void>) {
            closer_(previous);
            return true;
        } else {
            return static_cast<bool>(closer_(previous));
        }
    }
    // The slot an API fills through an out-parameter (RegOpenKeyExW and the like); closes what was held.
    Handle* receive() noexcept {
        reset();
        return &handle_;
    }
    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

  private:
    static Handle withoutInvalid(Handle handle) noexcept {
        return reinterpret_cast<HANDLE>(handle) == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

    Handle handle_ = nullptr;
    [[no_unique_address]] Closer closer_;
};

struct KernelHandleCloser {
    bool operator()(HANDLE handle) const noexcept { return CloseHandle(handle) != 0; }
};
struct RegistryKeyCloser {
    bool operator()(HKEY key) const noexcept { return RegCloseKey(key) == ERROR_SUCCESS; }
};
struct LocalMemoryFreer {
    void operator()(HLOCAL memory) const noexcept { LocalFree(memory); }
};

// A file, process, thread or token.
using KernelHandle = UniqueHandle<HANDLE, KernelHandleCloser>;
using RegistryKeyHandle = UniqueHandle<HKEY, RegistryKeyCloser>;
// Memory the system handed out with LocalAlloc (string SIDs, security descriptors).
using LocalMemory = UniqueHandle<HLOCAL, LocalMemoryFreer>;

}  // namespace kiv
