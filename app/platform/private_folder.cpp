#include "platform/private_folder.h"

#include <QDir>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <vector>

#include "common/unique_handle.h"
#else
#include <sys/stat.h>
#include <sys/types.h>

#include <QFile>
#endif

namespace kivrel {

#ifdef _WIN32

namespace {

// "D:P(A;OICI;FA;;;<user SID>)": a protected list (nothing inherited from the temporary folder)
// with one entry, full access for the user, inherited by everything created inside.
std::wstring ownerOnlyDescriptor() {
    kiv::KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive())) {
        return {};
    }
    DWORD length = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &length);
    if (length == 0) {
        return {};
    }
    std::vector<unsigned char> buffer(length);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), length, &length)) {
        return {};
    }
    LPWSTR rawSid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &rawSid)) {
        return {};
    }
    const kiv::LocalMemory sid(rawSid);
    return L"D:P(A;OICI;FA;;;" + std::wstring(rawSid) + L")";
}

}  // namespace

bool createPrivateFolder(const QString& path) {
    const std::wstring descriptor = ownerOnlyDescriptor();
    if (descriptor.empty()) {
        return false;
    }
    PSECURITY_DESCRIPTOR rawSd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &rawSd,
                                                              nullptr)) {
        return false;
    }
    const kiv::LocalMemory sd(rawSd);
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), rawSd, FALSE};
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Fails with ERROR_ALREADY_EXISTS for anything already there, so nothing planted is taken.
    return CreateDirectoryW(native.c_str(), &attributes) != 0;
}

#else

bool createPrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // mkdir never follows a link at the last element and fails for anything already there.
    if (mkdir(native.constData(), 0700) != 0) {
        return false;
    }
    // The umask can only take bits away; make sure of the exact mode anyway.
    return chmod(native.constData(), 0700) == 0;
}

#endif

}  // namespace kivrel
