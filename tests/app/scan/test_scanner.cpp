/*
 * Answers the AMSI calls during a test and records them. The constructor installs the object as
 * the API and the destructor takes it out again, so code under test must make its calls while the
 * object lives. The addresses of two file-local tokens serve as context and session handles, and a
 * scan is refused unless it brings back both. The open counts rise on success and fall on a
 * matching release, so both are zero again when everything was given back.
 */
#include "scan/test_scanner.h"

#include <QString>
#include <filesystem>

namespace scantest {

namespace {

int contextToken = 0;
int sessionToken = 0;

}  // namespace

std::string testVirus() {
    // Kept in two halves so that this source file itself is not the test file.
    return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR") + "-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
}

TestScanner::TestScanner() {
    kivrel::amsi::setApiForTests(this);
}

TestScanner::~TestScanner() {
    kivrel::amsi::setApiForTests(nullptr);
}

kivrel::amsi::HResult TestScanner::initialize(const wchar_t* name, kivrel::amsi::Handle* context) {
    appName = name;
    // The name is stored before this check, so a refused start still records it, but hands out no
    // context and counts none.
    if (initializeResult < 0) {
        return initializeResult;
    }
    *context = &contextToken;
    ++openContexts;
    return 0;
}

kivrel::amsi::HResult TestScanner::openSession(kivrel::amsi::Handle context, kivrel::amsi::Handle* session) {
    if (context != &contextToken || sessionResult < 0) {
        return sessionResult < 0 ? sessionResult : -1;
    }
    *session = &sessionToken;
    ++openSessions;
    return 0;
}

kivrel::amsi::HResult TestScanner::scanBuffer(kivrel::amsi::Handle context, const void* data,
                                              std::uint32_t length, const wchar_t* contentName,
                                              kivrel::amsi::Handle session, int* result) {
    if (context != &contextToken || session != &sessionToken || *result != 0) {
        return -1;  // the call was not made as AMSI wants it
    }
    lengths.push_back(length);
    const std::wstring name(contentName);
    if (beforeScan) {
        beforeScan(name);
    }
    const QString fileName = QString::fromStdWString(std::filesystem::path(name).filename().wstring());
    if (failingNames.contains(fileName)) {
        return failure;
    }
    const std::string content(static_cast<const char*>(data), length);
    *result = content.find(testVirus()) != std::string::npos ? 32768 : 1;
    return 0;
}

void TestScanner::closeSession(kivrel::amsi::Handle context, kivrel::amsi::Handle session) {
    if (context == &contextToken && session == &sessionToken) {
        --openSessions;
    }
}

void TestScanner::uninitialize(kivrel::amsi::Handle context) {
    if (context == &contextToken) {
        --openContexts;
    }
}

}  // namespace scantest
