// The Antimalware Scan Interface of Windows, as the five calls the malware scan makes. On Windows
// they go to the system's amsi.dll, loaded from the system folder only; elsewhere there is no
// antivirus to ask and starting fails. Tests put a scanner of their own in place of the system's.
// The calls may be made from any one thread at a time.
#pragma once

#include <cstdint>

namespace kivrel::amsi {

using Handle = void*;  // an AMSI context or session; null = none
using HResult = std::int32_t;

// AMSI results of this value or more mean the content is malware.
constexpr int kResultDetected = 32768;

class Api {
  public:
    virtual ~Api() = default;
    virtual HResult initialize(const wchar_t* appName, Handle* context) = 0;
    virtual HResult openSession(Handle context, Handle* session) = 0;
    virtual HResult scanBuffer(Handle context, const void* data, std::uint32_t length,
                               const wchar_t* contentName, Handle session, int* result) = 0;
    virtual void closeSession(Handle context, Handle session) = 0;
    virtual void uninitialize(Handle context) = 0;
};

// The scanner in use: the system's, unless a test set its own.
Api& api();

// Makes scanner the one api() returns until it is called again; null restores the system's. For
// tests only; not while a scan runs.
void setApiForTests(Api* scanner);

}  // namespace kivrel::amsi
