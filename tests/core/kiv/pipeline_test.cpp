// The pipeline machinery on its own: a producer, pool tasks and an ordered consumer built from
// ThreadPool and Pipeline exactly as the writer and the extraction use them.
#include "kiv/pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "common/errors.h"
#include "kiv/thread_pool.h"

namespace kiv {
namespace {

// The two failures have types of their own so that a test can see whether the error thrown on
// another thread arrives unchanged and from the expected side.
struct TaskFailure : std::runtime_error {
    TaskFailure() : std::runtime_error("task") {}
};
struct WriterFailure : std::runtime_error {
    WriterFailure() : std::runtime_error("writer") {}
};

// Describes one run. The value -1 switches a failure off, because the block indices it is compared
// with start at 0.
struct Plan {
    unsigned workers = 4;
    std::uint64_t blockSize = 0;  // 0: two blocks in flight per worker
    std::uint64_t blocks = 200;
    std::int64_t failingTask = -1;    // block index whose task throws
    std::int64_t failingWriter = -1;  // block index at which the consumer throws
    std::int64_t cancelAt = -1;       // block index at which the "progress callback" throws Canceled
};

// Passed in by reference so that the results survive when runPipeline throws. The consumer thread
// alone fills consumed, which may be read after the join; transformed is atomic because several
// pool tasks add to it.
struct Outcome {
    std::vector<std::uint64_t> consumed;
    std::uint64_t produced = 0;
    std::atomic<std::uint64_t> transformed{0};
    std::size_t peakInFlight = 0;
};

// Runs one pipeline; rethrows its first error like the real operations do.
void runPipeline(const Plan& plan, Outcome& outcome) {
    // The pool is declared after the pipeline and the counters, so it is destroyed first and its
    // remaining tasks finish while the objects they refer to still exist, also when the last line
    // throws.
    Pipeline<std::uint64_t> pipeline(plan.workers, plan.blockSize);
    std::atomic<std::size_t> inFlight{0};
    std::atomic<std::size_t> peak{0};
    ThreadPool pool(pipeline.workers());
    std::thread writer([&] {
        try {
            for (std::uint64_t next = 0;; ++next) {
                // An empty result means that no further block will come: next has reached the
                // count given to producerFinished, or the pipeline has failed.
                auto block = pipeline.waitFor(next);
                if (!block) {
                    return;
                }
                if (static_cast<std::int64_t>(next) == plan.failingWriter) {
                    throw WriterFailure();
                }
                outcome.consumed.push_back(*block);
                // Count down before giving the permit back. The other way round, the producer
                // could take the permit and count its new block first, and the peak would exceed
                // the limit by mistake.
                inFlight.fetch_sub(1);
                pipeline.releasePermit();
                // Comes after the block is consumed, unlike failingWriter: cancelAt 2 leaves
                // blocks 0, 1 and 2 consumed, while failingWriter 5 leaves 0 to 4.
                if (static_cast<std::int64_t>(next) == plan.cancelAt) {
                    throw Canceled();
                }
            }
        } catch (...) {
            // An exception leaving a thread function would end the process, so it is handed to the
            // pipeline, and the calling thread throws it again at the end.
            pipeline.fail(std::current_exception());
        }
    });
    std::uint64_t index = 0;
    for (; index < plan.blocks; ++index) {
        // False means the pipeline has failed. Leaving the loop here keeps index equal to the
        // number of blocks submitted.
        if (!pipeline.acquirePermit()) {
            break;
        }
        const std::size_t now = inFlight.fetch_add(1) + 1;
        // A separate load and store are enough, since the producer is the only thread that writes
        // peak.
        peak.store(std::max(peak.load(), now));
        // index is captured by value because the loop moves on before the task runs.
        pool.submit([&, index] {
            if (pipeline.failed()) {
                return;
            }
            try {
                if (static_cast<std::int64_t>(index) == plan.failingTask) {
                    throw TaskFailure();
                }
                outcome.transformed.fetch_add(1);
                pipeline.finished(index, index * 10);
            } catch (...) {
                pipeline.fail(std::current_exception());
            }
        });
    }
    outcome.produced = index;
    // Must come before the join: without the final count the consumer would wait for a block that
    // never comes.
    pipeline.producerFinished(index);
    writer.join();
    outcome.peakInFlight = peak.load();
    pipeline.rethrowFirstError();
}

TEST(Pipeline, ConsumesInIndexOrderWithBoundedBlocksInFlight) {
    for (unsigned workers : {1u, 3u, 8u}) {
        Plan plan;
        plan.workers = workers;
        Outcome outcome;
        runPipeline(plan, outcome);
        ASSERT_EQ(outcome.consumed.size(), plan.blocks);
        for (std::uint64_t i = 0; i < plan.blocks; ++i) {
            EXPECT_EQ(outcome.consumed[i], i * 10);
        }
        EXPECT_LE(outcome.peakInFlight, 2u * workers);
    }
}

// Large blocks get fewer slots, so that an archive's block size cannot multiply memory by the
// worker count; never fewer than two, so writing and decoding overlap.
TEST(Pipeline, BlocksInFlightShrinkWhenBlocksAreLarge) {
    // The rows agree with a budget of 32 MiB per worker, at most two blocks per worker and at
    // least two in total. Four workers with 32 MiB blocks get 128 / 32 = 4; 15 workers with 1024
    // MiB blocks get 480 / 1024 = 0, raised to 2.
    constexpr std::uint64_t MiB = 1ULL << 20;
    const struct {
        unsigned workers;
        std::uint64_t blockSize;
        std::ptrdiff_t expected;
    } cases[] = {{1, 0, 2},           {4, 0, 8},          {1, 4 * MiB, 2},   {4, 4 * MiB, 8},
                 {15, 16 * MiB, 30},  {4, 32 * MiB, 4},   {4, 64 * MiB, 2},  {15, 1024 * MiB, 2},
                 {64, 1024 * MiB, 2}, {64, 512 * MiB, 4}, {1, 1024 * MiB, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(blocksInFlight(c.workers, c.blockSize), c.expected) << c.workers << " x " << c.blockSize;
    }
    for (unsigned workers : {2u, 8u}) {
        Plan plan;
        plan.workers = workers;
        // Just a number given to the pipeline; the blocks here are single integers, so no such
        // memory is used.
        plan.blockSize = 1024 * MiB;
        Outcome outcome;
        runPipeline(plan, outcome);
        EXPECT_EQ(outcome.consumed.size(), plan.blocks);
        EXPECT_LE(outcome.peakInFlight, 2u);
    }
}

TEST(Pipeline, EachFailureReachesTheCallerWithItsOwnType) {
    {
        Plan plan;
        plan.failingTask = 3;
        Outcome outcome;
        EXPECT_THROW(runPipeline(plan, outcome), TaskFailure);
        // Blocks 0 to 2 may or may not have been consumed when task 3 fails, so this is an upper
        // bound.
        EXPECT_LE(outcome.consumed.size(), 3u) << "nothing after the failed block is consumed";
    }
    {
        Plan plan;
        plan.failingWriter = 5;
        Outcome outcome;
        EXPECT_THROW(runPipeline(plan, outcome), WriterFailure);
        EXPECT_EQ(outcome.consumed.size(), 5u);
    }
    {
        Plan plan;
        plan.cancelAt = 2;
        Outcome outcome;
        EXPECT_THROW(runPipeline(plan, outcome), Canceled);
        // Four workers start with 8 permits and three come back before the cancel, so at most 11
        // of the 200 blocks can get a permit before the failure.
        EXPECT_LT(outcome.produced, plan.blocks) << "the producer stopped early";
    }
}

TEST(Pipeline, AProducerBlockedOnPermitsIsReleasedByAFailure) {
    // One worker and a consumer that fails at once: the producer runs out of its 2 permits and must
    // be woken by the failure instead of waiting forever.
    Plan plan;
    plan.workers = 1;
    plan.blocks = 1000;
    plan.failingWriter = 0;
    Outcome outcome;
    EXPECT_THROW(runPipeline(plan, outcome), WriterFailure);
    EXPECT_LT(outcome.produced, 1000u);
}

TEST(Pipeline, OnlyTheFirstOfSeveralErrorsIsKept) {
    std::mutex mutex;
    FirstError first;
    std::atomic<bool> failed{false};
    std::condition_variable changed;
    // Starts empty, so a successful try_acquire later on proves that fail() released permits.
    CountingSemaphore permits(0);
    ErrorSink sink(mutex, first, failed, changed, permits, 2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back(
            [&sink, i] { sink.fail(std::make_exception_ptr(std::runtime_error(std::to_string(i)))); });
    }
    for (auto& t : threads) {
        t.join();
    }
    ASSERT_TRUE(first.holdsError());
    EXPECT_TRUE(failed.load());
    EXPECT_TRUE(permits.try_acquire()) << "permits were released";
    sink.fail(std::make_exception_ptr(TaskFailure()));
    EXPECT_THROW(first.rethrowIfAny(), std::runtime_error);
    // TaskFailure is a runtime_error too, so the check above would accept it. Catching the derived
    // type first shows whether it took the place of the first error.
    try {
        first.rethrowIfAny();
    } catch (const TaskFailure&) {
        FAIL() << "a later error replaced the first";
    } catch (const std::runtime_error&) {
    }
}

TEST(Pipeline, WorkerCount) {
    EXPECT_EQ(workerCount(1), 1u);
    EXPECT_EQ(workerCount(5), 5u);
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(workerCount(0), hardware);
    // Huge requests are capped at 64 or four times the hardware threads, whichever is larger: 64
    // with 8 threads, 128 with 32.
    EXPECT_EQ(workerCount(4294967295u), std::max(64u, 4 * hardware));
}

TEST(ThreadPool, RunsEveryQueuedTaskBeforeJoining) {
    std::atomic<int> ran{0};
    {
        // The inner scope destroys the pool before ran is read; its destructor has to run what is
        // still queued.
        ThreadPool pool(2);
        for (int i = 0; i < 100; ++i) {
            pool.submit([&] { ran.fetch_add(1); });
        }
    }
    EXPECT_EQ(ran.load(), 100);
}

}  // namespace
}  // namespace kiv
