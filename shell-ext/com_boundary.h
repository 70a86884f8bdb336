// The rule that no exception leaves the library: Explorer and regsvr32 call us through plain C
// interfaces, where an unwinding exception would take the host process down. Every exported
// function and interface method that can throw runs its body through comBoundary.
#pragma once

#include <windows.h>

#include <new>

namespace kivshell {

// Runs body and returns its HRESULT; a lack of memory becomes E_OUTOFMEMORY and anything else
// thrown becomes E_FAIL. Nothing is shown or logged.
template <typename Body>
HRESULT comBoundary(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace kivshell
