// The 7-Zip engine in the tests: every build has one (the system's natively, a copy beside each
// test program on Windows), so a test that needs it fails when it does not load.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace kiv::test {

bool engineLoads();

// An engine file that a test may copy elsewhere.
std::filesystem::path engineFile();

// A shared library that every system has and that is not a 7-Zip engine.
std::filesystem::path libraryThatIsNotAnEngine();

}  // namespace kiv::test

#define KIV_REQUIRE_ENGINE() ASSERT_TRUE(::kiv::test::engineLoads()) << "the 7-Zip engine does not load"
