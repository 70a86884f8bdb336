// Byte buffers handed back and forth between the threads of one pipeline call. Reusing them keeps
// the threads from freeing and faulting in a block's worth of pages for every block, and bounds the
// pipeline's memory by the most buffers that were ever in use at once. Safe on any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace kiv {

class BufferPool {
  public:
    // reserve: the capacity a fresh buffer starts with (reserved, not yet touched), so that every
    // buffer can serve every use of the call without growing.
    explicit BufferPool(std::size_t reserve = 0) : reserve_(reserve) {}

    // A buffer given back earlier, or an empty fresh one. Its size and
    // contents are unspecified: callers resize it (see sizeFor) and overwrite what they use.
    std::vector<std::uint8_t> take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::vector<std::uint8_t> buffer = std::move(free_.back());
                free_.pop_back();
                return buffer;
            }
        }
        std::vector<std::uint8_t> buffer;
        buffer.reserve(reserve_);
        return buffer;
    }

    // Keeps buffer for a later take, unless it is smaller than the reserve.
    void give(std::vector<std::uint8_t> buffer) {
        if (buffer.capacity() == 0 || buffer.capacity() < reserve_) {
            return;  // too small to serve every use: freed instead of kept
        }
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(buffer));
    }

  private:
    std::size_t reserve_;
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> free_;
};

// Makes buffer hold exactly n bytes without copying or clearing what it holds when its capacity
// suffices; otherwise it starts afresh, so old contents are never copied into the larger buffer.
inline void sizeFor(std::vector<std::uint8_t>& buffer, std::size_t n) {
    if (buffer.capacity() < n) {
        buffer.clear();
    }
    buffer.resize(n);
}

}  // namespace kiv
