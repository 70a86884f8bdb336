/*
 * Runs queued tasks on a fixed set of threads that share one mutex, one condition variable and one
 * stop flag. submit appends a task and wakes one worker; the destructor raises the flag, and the
 * workers leave once the queue is empty.
 */
#include "kiv/thread_pool.h"

#include <algorithm>

namespace kiv {

ThreadPool::ThreadPool(unsigned n) {
    threads_.reserve(n);
    // The destructor does not run for a half-built pool, and destroying a joinable std::thread
    // terminates the process, so the workers already started are joined here.
    try {
        for (unsigned i = 0; i < n; ++i) {
            threads_.emplace_back([this] { workerLoop(); });
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
        throw;
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void ThreadPool::submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::workerLoop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

unsigned workerCount(unsigned requested) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // With 8 hardware threads the cap is max(64, 32) = 64; with 32 it is 128.
    if (requested == 0) {
        return hardware;
    }
    // More workers than this only cost memory (two blocks each) and thread handles; a count such
    // as 4294967295 from a mistyped option must not exhaust the process.
    return std::min(requested, std::max(64u, 4 * hardware));
}

}  // namespace kiv
