/*
 * Checks that FirstError keeps the first error recorded, even when threads race, and rethrows it
 * on each request.
 */
#include "common/first_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kiv {
namespace {

TEST(FirstError, NothingRecordedRethrowsNothing) {
    const FirstError first;
    EXPECT_FALSE(first.holdsError());
    EXPECT_NO_THROW(first.rethrowIfAny());
}

TEST(FirstError, OfManyThreadsExactlyOneErrorIsKeptAndLaterOnesAreDropped) {
    FirstError first;
    std::atomic<int> kept{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&first, &kept, i] {
            // record tells its caller whether its error was the one kept, so exactly one of the
            // eight threads may count.
            if (first.record(std::make_exception_ptr(std::runtime_error(std::to_string(i))))) {
                ++kept;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(kept.load(), 1);
    ASSERT_TRUE(first.holdsError());
    // A logic_error is no runtime_error, so the checks below would fail if this one had replaced
    // the first.
    EXPECT_FALSE(first.record(std::make_exception_ptr(std::logic_error("later"))));
    EXPECT_THROW(first.rethrowIfAny(), std::runtime_error);
    EXPECT_THROW(first.rethrowIfAny(), std::runtime_error) << "kept for every caller";
}

}  // namespace
}  // namespace kiv
