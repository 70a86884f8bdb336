// Whether the 7-Zip engine can be used here. The Windows build runs its tests under Wine, where no
// engine is installed: engine tests skip there and must run everywhere else.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace kiv::test {

bool engineExpected();
bool engineLoads();

// A shared library that every system has and that is not a 7-Zip engine.
std::filesystem::path libraryThatIsNotAnEngine();

}  // namespace kiv::test

#define KIV_REQUIRE_ENGINE()                                              \
    do {                                                                  \
        if (!::kiv::test::engineLoads()) {                                \
            if (::kiv::test::engineExpected()) {                          \
                FAIL() << "the 7-Zip engine does not load";               \
            }                                                             \
            GTEST_SKIP() << "no 7-Zip engine in this environment (Wine)"; \
        }                                                                 \
    } while (false)
