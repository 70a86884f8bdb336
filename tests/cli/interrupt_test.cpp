// A stop request (Ctrl-C, SIGTERM, the Windows console's control events) reaches the running
// command through its progress callback as kiv::Canceled, and the program survives the request.
#include "interrupt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/errors.h"
#include "console_output.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace kiv::cli {
namespace {

// Waits a little for a request that a handler on another thread may still be delivering.
bool progressThrowsCanceled(const ProgressFn& progress) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        try {
            progress(1, 10);
        } catch (const Canceled&) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Interrupt, ARequestCancelsThroughTheProgressCallback) {
    clearInterrupt();
    const ProgressFn progress = makeProgress();
    EXPECT_NO_THROW(progress(1, 10));
    EXPECT_NO_THROW(throwIfInterrupted());
    requestInterrupt();
    EXPECT_THROW(progress(2, 10), Canceled);
    EXPECT_THROW(progress(2, 0), Canceled) << "also when there is nothing to print";
    EXPECT_THROW(throwIfInterrupted(), Canceled);
    clearInterrupt();
}

#ifdef _WIN32

// The handler as the console calls it (on a thread of its own) for Ctrl-C and Ctrl-Break.
TEST(Interrupt, CtrlCInTheConsoleCancelsInsteadOfEndingTheProgram) {
    cancelOnInterrupt();
    for (const unsigned long event : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
        clearInterrupt();
        bool handled = false;
        std::thread([&] { handled = onConsoleControl(event) != 0; }).join();
        EXPECT_TRUE(handled) << event;
        EXPECT_TRUE(progressThrowsCanceled(makeProgress())) << event;
        EXPECT_EQ(onConsoleControl(event), 0) << "a second request is left to the default handler";
    }
    clearInterrupt();
}

#else

TEST(Interrupt, SigintAndSigtermCancelInsteadOfEndingTheProgram) {
    for (const int signal : {SIGINT, SIGTERM}) {
        clearInterrupt();
        cancelOnInterrupt();
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(progressThrowsCanceled(makeProgress())) << signal;
    }
    // The second request would end the program: put the handlers back for the next test.
    clearInterrupt();
    cancelOnInterrupt();
}

#endif

}  // namespace
}  // namespace kiv::cli
