// A counting semaphore over a mutex and a condition variable. libstdc++ 12's std::counting_semaphore
// can sleep forever after a release on some platforms (seen under MinGW-w64), and the pipelines
// rely on a blocked producer always waking.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace kiv {

class CountingSemaphore {
  public:
    explicit CountingSemaphore(std::ptrdiff_t initial) : count_(initial) {}
    CountingSemaphore(const CountingSemaphore&) = delete;
    CountingSemaphore& operator=(const CountingSemaphore&) = delete;

    void acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return count_ > 0; });
        --count_;
    }

    bool try_acquire() {
        std::lock_guard lock(mutex_);
        if (count_ == 0) {
            return false;
        }
        --count_;
        return true;
    }

    void release(std::ptrdiff_t n = 1) {
        {
            std::lock_guard lock(mutex_);
            count_ += n;
        }
        if (n == 1) {
            available_.notify_one();
        } else {
            available_.notify_all();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable available_;
    std::ptrdiff_t count_;
};

}  // namespace kiv
