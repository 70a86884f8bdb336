// Our side of the COM contract: reference counting and QueryInterface for objects that the engine
// calls, and the rule that no exception ever crosses into the engine. A callback that throws has
// its exception kept in the operation's FirstError and answers kAbort; the operation rethrows it
// once the engine has returned.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>

#include "common/first_error.h"
#include "engine/com.h"

namespace kiv::engine {

// Runs a callback body; whatever it throws is recorded and becomes kAbort.
template <typename Body>
HRESULT guarded(FirstError& slot, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        slot.record(std::current_exception());
        return kAbort;
    }
}

namespace detail {

template <typename Interface>
bool implements(const Guid& wanted) {
    if (wanted == Interface::iid) {
        return true;
    }
    if constexpr (std::is_same_v<Interface, IUnknown>) {
        return false;
    } else {
        return implements<typename Interface::Parent>(wanted);
    }
}

}  // namespace detail

// Base of every object that we hand to the engine. Derived must be final: the last Release
// deletes it as Derived, since the engine's IUnknown has no virtual destructor.
template <typename Derived, typename First, typename... Rest>
class ComObject : public First, public Rest... {
  public:
    HRESULT QueryInterface(const Guid& wanted, void** object) noexcept override {
        if (object == nullptr) {
            return kInvalidArgument;
        }
        *object = nullptr;
        if (wanted == IUnknown::iid) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            find<First, Rest...>(wanted, object);
        }
        if (*object == nullptr) {
            return kNoInterface;
        }
        AddRef();
        return kOk;
    }
    std::uint32_t AddRef() noexcept override { return ++references_; }
    std::uint32_t Release() noexcept override {
        const std::uint32_t left = --references_;
        if (left == 0) {
            delete static_cast<Derived*>(this);
        }
        return left;
    }

  protected:
    ComObject() = default;
    ~ComObject() = default;

  private:
    template <typename Interface, typename... More>
    void find(const Guid& wanted, void** object) {
        if (detail::implements<Interface>(wanted)) {
            *object = static_cast<Interface*>(this);
            return;
        }
        if constexpr (sizeof...(More) > 0) {
            find<More...>(wanted, object);
        }
    }

    std::atomic<std::uint32_t> references_{0};
};

}  // namespace kiv::engine
