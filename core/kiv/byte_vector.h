// A byte vector whose resize leaves new bytes uninitialised, for buffers that are filled right
// after they grow (read into, decoded or compressed into): memory is touched only where it is
// written, so a worst-case buffer costs only what is used of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kiv {

template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;  // default-initialised: left as it is
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ByteVector = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

}  // namespace kiv
