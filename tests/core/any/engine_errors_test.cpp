#include <gtest/gtest.h>

#include "any/engine_support.h"
#include "common/errors.h"

namespace kiv::any {
namespace {

TEST(TranslateEngineError, PasswordInTheMessageMeansBadPassword) {
    struct Case {
        const char* engineMessage;
        bool badPassword;
        const char* message;
    };
    const Case cases[] = {
        {"Wrong password", true, "wrong password or corrupted data"},
        {"a password is required", true, "wrong password or corrupted data"},
        {"CRC failed in encrypted file (wrong password?): a.txt", true, "wrong password or corrupted data"},
        {"Password is wrong", false, "7-Zip engine: Password is wrong"},
        {"headers error: a.txt", false, "7-Zip engine: headers error: a.txt"},
    };
    for (const Case& c : cases) {
        try {
            translateEngineError(engine::Error(c.engineMessage));
        } catch (const BadPassword& error) {
            EXPECT_TRUE(c.badPassword) << c.engineMessage;
            EXPECT_STREQ(error.what(), c.message);
        } catch (const KivError& error) {
            EXPECT_FALSE(c.badPassword) << c.engineMessage;
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(EngineGuard, TranslatesOnlyEngineErrors) {
    EXPECT_EQ(engineGuard([] { return 7; }), 7);
    EXPECT_THROW(engineGuard([]() -> int { throw engine::Error("boom"); }), KivError);
    EXPECT_THROW(engineGuard([]() -> int { throw Canceled(); }), Canceled);
    EXPECT_THROW(
        engineGuard([]() -> int { throw std::filesystem::filesystem_error("x", std::error_code()); }),
        std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace kiv::any
