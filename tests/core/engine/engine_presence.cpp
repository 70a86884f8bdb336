/*
 * Finds out whether the engine is usable by loading it and turning a KivError into false; other
 * exceptions pass through. It also picks the library files that tests use, by platform and build
 * settings.
 */
#include "engine_presence.h"

#include "any/engine_support.h"
#include "common/errors.h"
#include "engine/platform.h"

namespace kiv::test {

#ifdef _WIN32
std::filesystem::path libraryThatIsNotAnEngine() {
    return "kernel32.dll";
}
#else
std::filesystem::path libraryThatIsNotAnEngine() {
    return "libz.so.1";
}
#endif

std::filesystem::path engineFile() {
#ifdef KIV_TEST_ENGINE_FILE
    // A path set by the build takes precedence over the platform's fallback.
    return KIV_TEST_ENGINE_FILE;
#else
    return engine::platform::engineFallback();
#endif
}

bool engineLoads() {
    try {
        any::loadEngine();
        return true;
    } catch (const KivError&) {
        return false;
    }
}

}  // namespace kiv::test
