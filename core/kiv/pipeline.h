// The shared state of the two parallel pipelines (writing an archive, extracting a whole one): the
// calling thread produces blocks in index order, pool workers transform them in any order, one
// writer thread consumes them strictly in index order. The first error of any side stops all sides
// and is rethrown, as the very same exception object, on the calling thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

#include "common/first_error.h"
#include "kiv/counting_semaphore.h"

namespace kiv {

// Holds the first error of a pipeline and wakes every side when one is recorded.
class ErrorSink {
  public:
    ErrorSink(std::mutex& mutex, FirstError& firstError, std::atomic<bool>& failed,
              std::condition_variable& changed, CountingSemaphore& permits, unsigned workers)
        : mutex_(mutex),
          firstError_(firstError),
          failed_(failed),
          changed_(changed),
          permits_(permits),
          workers_(workers) {}

    // Keeps the first error only; releases more permits than can ever be awaited, so a producer
    // blocked on the semaphore wakes up and sees the failure.
    void fail(std::exception_ptr error) noexcept {
        firstError_.record(std::move(error));
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex: a waiter between its check and its sleep must not miss it.
            failed_.store(true);
        }
        changed_.notify_all();
        permits_.release(static_cast<std::ptrdiff_t>(4) * workers_);
    }

  private:
    std::mutex& mutex_;
    FirstError& firstError_;
    std::atomic<bool>& failed_;
    std::condition_variable& changed_;
    CountingSemaphore& permits_;
    unsigned workers_;
};

// Raw bytes per worker that may be in flight: two blocks of the largest size the writer's modes
// use (16 MiB).
inline constexpr std::uint64_t kInFlightBytesPerWorker = 32ULL << 20;

// How many blocks of blockSize bytes may be in flight at once: two per worker, fewer when blocks
// are larger than the modes' (so that an archive's block size alone cannot multiply memory by the
// worker count), and never fewer than two, so one block is written while the next is decoded.
inline std::ptrdiff_t blocksInFlight(unsigned workers, std::uint64_t blockSize) {
    const std::uint64_t most = 2ULL * workers;
    const std::uint64_t fit = blockSize == 0 ? most : kInFlightBytesPerWorker * workers / blockSize;
    return static_cast<std::ptrdiff_t>(std::max<std::uint64_t>(2, std::min(most, fit)));
}

// Pipeline state for blocks of type Block. Owned by the operation's stack frame.
template <typename Block>
class Pipeline {
  public:
    // As many blocks in flight as blocksInFlight allows for blocks of at most blockSize bytes;
    // a blockSize of 0 gives two per worker.
    explicit Pipeline(unsigned workers, std::uint64_t blockSize = 0)
        : workers_(workers),
          permits_(blocksInFlight(workers, blockSize)),
          sink_(mutex_, firstError_, failed_, changed_, permits_, workers) {}

    unsigned workers() const { return workers_; }
    bool failed() const { return failed_.load(); }
    ErrorSink& sink() { return sink_; }
    void fail(std::exception_ptr error) noexcept { sink_.fail(std::move(error)); }

    // Producer: blocks until a block may be added to those in flight. False when the pipeline failed.
    bool acquirePermit() {
        if (failed()) {
            return false;
        }
        permits_.acquire();
        return !failed();
    }
    // Writer: one block has left the pipeline.
    void releasePermit() { permits_.release(); }

    // Task: a finished block; an index already present is left alone.
    void finished(std::uint64_t index, Block block) {
        {
            std::lock_guard lock(mutex_);
            done_.try_emplace(index, std::move(block));
        }
        changed_.notify_all();
    }

    // Producer: no further block will be submitted; count is how many were.
    void producerFinished(std::uint64_t count) {
        {
            std::lock_guard lock(mutex_);
            submitted_ = count;
            producerDone_ = true;
        }
        changed_.notify_all();
    }

    // Writer: block `next`, or nothing when the pipeline failed or no block can come any more
    // (the producer is done and next has reached its count, or next has reached `limit`).
    std::optional<Block> waitFor(std::uint64_t next, std::uint64_t limit = UINT64_MAX) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return failed() || done_.contains(next) || next >= limit || (producerDone_ && next >= submitted_);
        });
        if (failed()) {
            return std::nullopt;
        }
        auto found = done_.find(next);
        if (found == done_.end()) {
            return std::nullopt;
        }
        Block block = std::move(found->second);
        done_.erase(found);
        return block;
    }

    // A second ordered consumer, for pipelines that split consuming into two stages on two threads
    // (the first stage takes each block with waitFor and hands it on in index order).
    void handedOn(std::uint64_t index, Block block) {
        {
            std::lock_guard lock(mutex_);
            handedOn_.try_emplace(index, std::move(block));
        }
        changed_.notify_all();
    }

    // Second stage: block `next` once the first stage has handed it on, or nothing when the
    // pipeline failed.
    std::optional<Block> waitForHandedOn(std::uint64_t next) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failed() || handedOn_.contains(next); });
        if (failed()) {
            return std::nullopt;
        }
        auto found = handedOn_.find(next);
        Block block = std::move(found->second);
        handedOn_.erase(found);
        return block;
    }

    // Calling thread, after joining the writer thread.
    void rethrowFirstError() const { firstError_.rethrowIfAny(); }

  private:
    unsigned workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint64_t, Block> done_;
    std::map<std::uint64_t, Block> handedOn_;
    std::atomic<bool> failed_{false};
    FirstError firstError_;
    CountingSemaphore permits_;
    bool producerDone_ = false;
    std::uint64_t submitted_ = 0;
    ErrorSink sink_;
};

}  // namespace kiv
