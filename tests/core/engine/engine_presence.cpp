#include "engine_presence.h"

#include "any/engine_support.h"
#include "common/errors.h"

namespace kiv::test {

#ifdef _WIN32
bool engineExpected() {
    return false;
}
std::filesystem::path libraryThatIsNotAnEngine() {
    return "kernel32.dll";
}
#else
bool engineExpected() {
    return true;
}
std::filesystem::path libraryThatIsNotAnEngine() {
    return "libz.so.1";
}
#endif

bool engineLoads() {
    try {
        any::loadEngine();
        return true;
    } catch (const KivError&) {
        return false;
    }
}

}  // namespace kiv::test
