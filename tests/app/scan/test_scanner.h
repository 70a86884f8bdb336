// A scanner that stands in for the system's antivirus: it flags any content holding the standard
// antivirus test string, fails the call for files whose names are listed, can refuse to start, and
// counts what it was asked. Put in place for the lifetime of the object.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/amsi.h"

namespace scantest {

// The standard antivirus test file's content.
std::string testVirus();

class TestScanner final : public kivrel::amsi::Api {
  public:
    TestScanner();
    ~TestScanner() override;
    TestScanner(const TestScanner&) = delete;
    TestScanner& operator=(const TestScanner&) = delete;

    kivrel::amsi::HResult initialize(const wchar_t* appName, kivrel::amsi::Handle* context) override;
    kivrel::amsi::HResult openSession(kivrel::amsi::Handle context, kivrel::amsi::Handle* session) override;
    kivrel::amsi::HResult scanBuffer(kivrel::amsi::Handle context, const void* data, std::uint32_t length,
                                     const wchar_t* contentName, kivrel::amsi::Handle session,
                                     int* result) override;
    void closeSession(kivrel::amsi::Handle context, kivrel::amsi::Handle session) override;
    void uninitialize(kivrel::amsi::Handle context) override;

    // What it answers.
    kivrel::amsi::HResult initializeResult = 0;
    kivrel::amsi::HResult sessionResult = 0;
    QStringList failingNames;  // file names whose scan call fails with failure
    kivrel::amsi::HResult failure = static_cast<kivrel::amsi::HResult>(0x8007000du);
    // Called before each scan with the content's full path (to change the folder under the scan).
    std::function<void(const std::wstring&)> beforeScan;

    // What it was asked.
    std::wstring appName;
    std::vector<std::uint32_t> lengths;  // of every scan call, in order
    int openContexts = 0;                // initialized and not yet released
    int openSessions = 0;                // opened and not yet closed
};

}  // namespace scantest
