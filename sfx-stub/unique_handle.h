// Owns one kernel handle (file, process, thread) and closes it once. Windows only.
#pragma once

#include <windows.h>

#include <utility>

namespace kiv::stub {

class UniqueHandle {
  public:
    UniqueHandle() = default;
    // INVALID_HANDLE_VALUE and null both mean "no handle".
    explicit UniqueHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    // True when closing worked (or there was nothing to close).
    bool reset() {
        HANDLE handle = std::exchange(handle_, nullptr);
        return handle == nullptr || CloseHandle(handle) != 0;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HANDLE handle_ = nullptr;
};

}  // namespace kiv::stub
