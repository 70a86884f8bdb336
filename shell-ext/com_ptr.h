// An owning COM interface pointer: one reference, released when the owner goes.
#pragma once

#include <unknwn.h>

#include <utility>

namespace kivshell {

template <typename Interface>
class ComPtr {
  public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    static ComPtr adopt(Interface* raw) noexcept {
        ComPtr p;
        p.raw_ = raw;
        return p;
    }
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            raw_ = std::exchange(other.raw_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    void reset() noexcept {
        if (raw_ != nullptr) {
            std::exchange(raw_, nullptr)->Release();
        }
    }
    Interface* get() const noexcept { return raw_; }
    Interface* operator->() const noexcept { return raw_; }
    explicit operator bool() const noexcept { return raw_ != nullptr; }
    // For out-parameters: releases what is held and offers the slot.
    Interface** put() noexcept {
        reset();
        return &raw_;
    }
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

  private:
    Interface* raw_ = nullptr;
};

}  // namespace kivshell
