/*
 * Fixes the message texts and the inheritance of the error types, which callers rely on when they
 * catch by base class. The tests throw each type and catch it as a base, as a sibling or through
 * an exception pointer.
 */
#include "common/errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <thread>

namespace kiv {
namespace {

TEST(Errors, MessagesAndHierarchy) {
    EXPECT_STREQ(KivError("cannot open: a/b").what(), "cannot open: a/b");
    EXPECT_STREQ(Corrupted("bad footer").what(), "corrupted archive: bad footer");
    EXPECT_STREQ(BadPassword().what(), "wrong password or corrupted data");
    EXPECT_STREQ(Canceled().what(), "operation canceled");

    try {
        throw Corrupted("bad footer");
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "corrupted archive: bad footer");
    }
    EXPECT_THROW(throw Corrupted("x"), std::runtime_error);
    EXPECT_THROW(throw Canceled(), KivError);
}

TEST(Errors, BothPasswordFailuresShareTheirKind) {
    EXPECT_STREQ(MissingPassword().what(), "password required for encrypted archive");
    EXPECT_THROW(throw MissingPassword(), PasswordError);
    EXPECT_THROW(throw BadPassword(), PasswordError);
    EXPECT_THROW(throw PasswordError("x"), KivError);
    // A missing password is not a wrong one.
    bool caughtAsBad = false;
    // The first matching handler wins, so the flag stays false only if MissingPassword is not
    // derived from BadPassword. The second handler just keeps the exception from ending the test.
    try {
        throw MissingPassword();
    } catch (const BadPassword&) {
        caughtAsBad = true;
    } catch (const PasswordError&) {
    }
    EXPECT_FALSE(caughtAsBad);
}

TEST(Errors, DynamicTypeSurvivesAnExceptionPointerAcrossThreads) {
    std::exception_ptr captured;
    std::thread([&] {
        try {
            throw Canceled();
        } catch (...) {
            captured = std::current_exception();
        }
    }).join();
    // The join before this line ensures that captured is set. Rethrowing must yield Canceled
    // itself, not a copy cut down to KivError.
    EXPECT_THROW(std::rethrow_exception(captured), Canceled);
}

}  // namespace
}  // namespace kiv
