/*
 * Checks how failures cross the border between the 7-Zip engine and the rest of the program.
 * Engine errors thrown inside a call are turned into the program's own exceptions, while an
 * exception thrown by a progress function is held by ProgressHook, reported to the engine as
 * false, and thrown again from run(). The hook tests play the engine's part themselves: they
 * attach a hook to a handler, call the handler's callbacks by hand, then let run() decide the
 * outcome.
 */
#include <gtest/gtest.h>

#include "any/engine_support.h"
#include "common/errors.h"
#include "engine_presence.h"

namespace kiv::any {
namespace {

TEST(TranslateEngineError, OnlyAPasswordProblemMeansBadPassword) {
    struct Case {
        engine::Error engineError;
        bool badPassword;
        const char* message;
    };
    const Case cases[] = {
        {engine::Error::passwordProblem("Wrong password"), true, "wrong password or corrupted data"},
        {engine::Error::passwordProblem("a password is required"), true, "wrong password or corrupted data"},
        {engine::Error::passwordProblem("CRC failed in encrypted file (wrong password?): a.txt"), true,
         "wrong password or corrupted data"},
        // The words do not count: item and archive names may hold any of them.
        {engine::Error("data error: my-passwords.txt"), false, "7-Zip engine: data error: my-passwords.txt"},
        {engine::Error("Password is wrong"), false, "7-Zip engine: Password is wrong"},
        {engine::Error("headers error: a.txt"), false, "7-Zip engine: headers error: a.txt"},
    };
    for (const Case& c : cases) {
        try {
            translateEngineError(c.engineError);
        } catch (const BadPassword& error) {
            EXPECT_TRUE(c.badPassword) << c.engineError.what();
            EXPECT_STREQ(error.what(), c.message);
        } catch (const KivError& error) {
            EXPECT_FALSE(c.badPassword) << c.engineError.what();
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// A result passes through unchanged, and so do Canceled and filesystem_error with their types; an
// engine::Error comes out as a KivError.
TEST(EngineGuard, TranslatesOnlyEngineErrors) {
    EXPECT_EQ(engineGuard([] { return 7; }), 7);
    EXPECT_THROW(engineGuard([]() -> int { throw engine::Error("boom"); }), KivError);
    EXPECT_THROW(engineGuard([]() -> int { throw Canceled(); }), Canceled);
    EXPECT_THROW(
        engineGuard([]() -> int { throw std::filesystem::filesystem_error("x", std::error_code()); }),
        std::filesystem::filesystem_error);
}

class TestHandler : public engine::ArchiveHandler {
  public:
    // Loads the engine on construction, which is why each test runs KIV_REQUIRE_ENGINE before it
    // creates one.
    TestHandler() : ArchiveHandler(loadEngine(), {}) {}
};

TEST(ProgressHook, WhatTheProgressFunctionThrewWinsOverTheEnginesSuccess) {
    KIV_REQUIRE_ENGINE();
    TestHandler handler;
    // Declared after the handler so that it is destroyed first: its end takes the callbacks off a
    // handler that must still exist.
    ProgressHook hook;
    std::uint64_t seenTotal = 0;
    hook.attach(
        handler,
        [&](std::uint64_t, std::uint64_t total) {
            seenTotal = total;
            throw Canceled();
        },
        10);
    // The total reported here replaces the 10 given to attach, so the next progress call passes on
    // 99.
    handler.totalCallback()(99);
    EXPECT_FALSE(handler.progressCallback()(5));  // the engine is told to stop ...
    EXPECT_EQ(seenTotal, 99u);
    EXPECT_THROW(hook.run([] {}), Canceled);  // ... and finishes all the same: still a cancel
    // The first run did not use up the held exception, and it also wins over an error of the
    // engine's own.
    EXPECT_THROW(hook.run([] { throw engine::Error("operation aborted"); }), Canceled);
}

TEST(ProgressHook, TheFirstExceptionOfTheProgressFunctionIsTheOneThatReachesTheCaller) {
    KIV_REQUIRE_ENGINE();
    TestHandler handler;
    ProgressHook hook;
    int calls = 0;
    hook.attach(
        handler,
        [&](std::uint64_t, std::uint64_t) {
            ++calls;
            if (calls == 1) {
                throw Canceled();
            }
            throw KivError("a later failure");
        },
        10);
    // An engine may report progress again (from another thread) before it sees the first stop.
    EXPECT_FALSE(handler.progressCallback()(1));
    EXPECT_FALSE(handler.progressCallback()(2));
    // The function was called again after its first throw, but its KivError did not displace the
    // held Canceled.
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(hook.run([] { throw engine::Error("operation aborted"); }), Canceled);
}

TEST(ProgressHook, AnEmptyProgressFunctionInstallsNothingAndStopsNothing) {
    KIV_REQUIRE_ENGINE();
    TestHandler handler;
    {
        ProgressHook hook;
        hook.attach(handler, {}, 10);
        EXPECT_FALSE(handler.progressCallback());
        EXPECT_FALSE(handler.totalCallback());
        EXPECT_NO_THROW(hook.run([] {}));
    }
    {
        ProgressHook hook;
        hook.attach(
            handler, [](std::uint64_t, std::uint64_t) {}, 10);
        EXPECT_TRUE(handler.progressCallback()(5));
    }
    EXPECT_FALSE(handler.progressCallback());  // taken off again with the hook
}

}  // namespace
}  // namespace kiv::any
