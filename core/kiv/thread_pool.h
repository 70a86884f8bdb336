// A fixed pool of worker threads over one first-in first-out task queue. Lives for one pipeline
// call: the destructor runs every task still queued (the pipelines' tasks return at once after a
// failure), then joins every worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kiv {

class ThreadPool {
  public:
    using Task = std::function<void()>;

    // Starts n workers; thread creation failures propagate as std::system_error.
    explicit ThreadPool(unsigned n);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Tasks must not throw: each pipeline task catches everything and hands it to its ErrorSink.
    void submit(Task task);

  private:
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

// The worker count of an operation: the requested count (bounded to what can help), else the
// hardware's (at least 1).
unsigned workerCount(unsigned requested);

}  // namespace kiv
