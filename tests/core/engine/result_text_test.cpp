/*
 * Checks when a failed item is blamed on the password and how the message says so. A
 * wrong-password result is enough alone, while data and CRC errors count only for encrypted items.
 */
#include "engine/result_text.h"

#include <gtest/gtest.h>

namespace kiv::engine {
namespace {

TEST(ItemFailure, PasswordIsSuspectedOnlyForEncryptedDataOrTheEnginesOwnVerdict) {
    EXPECT_TRUE(itemFailureSuggestsPassword(kResultWrongPassword, false));
    EXPECT_TRUE(itemFailureSuggestsPassword(kResultDataError, true));
    EXPECT_TRUE(itemFailureSuggestsPassword(kResultCrcError, true));
    EXPECT_FALSE(itemFailureSuggestsPassword(kResultDataError, false));
    EXPECT_FALSE(itemFailureSuggestsPassword(kResultCrcError, false));
    // Encryption alone does not raise the suspicion: a headers error stays unrelated to the
    // password.
    EXPECT_FALSE(itemFailureSuggestsPassword(kResultHeadersError, true));
    // An item's name says nothing about its password.
    EXPECT_EQ(itemFailureText(kResultCrcError, false, "password.txt"), "CRC failed: password.txt");
    EXPECT_EQ(itemFailureText(kResultCrcError, true, "a.txt"),
              "CRC failed in encrypted file (wrong password?): a.txt");
}

}  // namespace
}  // namespace kiv::engine
