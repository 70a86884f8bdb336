// Asserting that a call fails with one of the core's errors and exactly the given message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/errors.h"

namespace kiv::test {

inline void expectKivError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const KivError& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

}  // namespace kiv::test
