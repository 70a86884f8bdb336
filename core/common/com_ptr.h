// Owning reference to a COM interface, the engine's or the system's: one Release per reference.
#pragma once

#include <utility>

namespace kiv {

template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    // Takes a new reference of its own.
    explicit ComPtr(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    // Takes over a reference the caller already holds, such as a new object's first one.
    static ComPtr adopt(T* object) {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (T* object = std::exchange(object_, nullptr)) {
            object->Release();
        }
    }

    // For out-parameters that hand over a reference already counted for us.
    T** receive() {
        reset();
        return &object_;
    }
    void** receiveVoid() { return reinterpret_cast<void**>(receive()); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Hands the reference to an out-parameter of the engine, which will release it.
    T* detach() { return std::exchange(object_, nullptr); }

  private:
    T* object_ = nullptr;
};

// Creates one of our objects with its first reference.
template <typename T, typename... Args>
ComPtr<T> makeCom(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace kiv
