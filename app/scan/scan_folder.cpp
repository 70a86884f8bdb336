/*
 * Lists the files first, which fixes the byte total for progress, then sends the start of each one
 * to AMSI through one session and one reused buffer. A file that disappears or shrinks between the
 * two passes becomes a finding and does not end the scan.
 */
#include "scan/scan_folder.h"

#include <QObject>
#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/paths.h"
#include "scan/amsi_session.h"

namespace kivscan {

namespace {

namespace fs = std::filesystem;

QString unreadableText() {
    return QObject::tr("파일을 읽을 수 없음 (백신이 격리했을 수 있음)");
}

// The files below the folder (a link judged by its target; linked folders not entered) and the
// bytes the scan will read from them.
std::vector<fs::path> listFiles(const fs::path& folder, std::uint64_t& total) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Capped like the reading itself: a file of 100 MiB adds 64 MiB to the total.
            total += std::min<std::uint64_t>(entry.file_size(), kScanCap);
            files.push_back(entry.path());
        }
    }
    return files;
}

// Reads the first length bytes; false when the file cannot be opened or is shorter now.
bool readStart(const fs::path& file, std::vector<char>& buffer, std::uint64_t length) {
    // The buffer only grows, so bytes of an earlier, longer file may remain behind length; callers
    // must use the first length bytes only.
    if (buffer.size() < length) {
        buffer.resize(length);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    in.read(buffer.data(), static_cast<std::streamsize>(length));
    return static_cast<std::uint64_t>(in.gcount()) == length;
}

}  // namespace

Report scanFolder(const fs::path& folder, const ProgressFn& progress) {
    // Opened before the walk, so that a failed start of AMSI throws before any file is listed. Its
    // destructor also ends the session when progress throws.
    const AmsiSession amsi;
    kivrel::amsi::Api& api = kivrel::amsi::api();

    std::uint64_t total = 0;
    const std::vector<fs::path> files = listFiles(folder, total);
    const fs::path base = fs::weakly_canonical(folder);

    Report report;
    std::vector<char> buffer;
    std::uint64_t done = 0;
    for (const fs::path& file : files) {
        // Both paths are canonical, so the relative one is right even if the folder was reached
        // through a link. A linked file is reported under its target's path.
        const QString path =
            QString::fromStdString(kiv::toUtf8Generic(fs::weakly_canonical(file).lexically_relative(base)));
        // The overload with an error code does not throw when the file has gone since it was
        // listed.
        std::error_code error;
        const std::uint64_t size = fs::file_size(file, error);
        if (error) {
            report.findings.push_back({path, true, unreadableText()});
            continue;
        }
        if (size > kScanCap) {
            ++report.truncatedFiles;
        }
        // There is nothing to send, and an empty file adds nothing to the total either, so
        // progress is not called.
        if (size == 0) {
            ++report.scannedFiles;
            continue;
        }
        // The cap also guarantees that the length fits the 32 bits of the scan call.
        const std::uint64_t length = std::min(size, kScanCap);
        if (!readStart(file, buffer, length)) {
            report.findings.push_back({path, true, unreadableText()});
            continue;
        }
        int result = 0;
        const std::wstring contentName = file.wstring();
        const kivrel::amsi::HResult status =
            api.scanBuffer(amsi.context(), buffer.data(), static_cast<std::uint32_t>(length),
                           contentName.c_str(), amsi.session(), &result);
        ++report.scannedFiles;
        // The status comes first, because result means nothing after a failed call. It is printed
        // unsigned, so E_FAIL reads 0x80004005 and not as a negative number.
        if (status < 0) {
            report.findings.push_back(
                {path, false,
                 QObject::tr("검사 실패 (AMSI 오류 0x%1 - 백신 실시간 보호를 확인하세요)")
                     .arg(static_cast<std::uint32_t>(status), 8, 16, QLatin1Char('0'))});
        } else if (result >= kivrel::amsi::kResultDetected) {
            report.findings.push_back({path, true, QObject::tr("위협 감지")});
        }
        // Files that could not be read are not counted, so done may end below total.
        done += length;
        if (progress) {
            progress(done, total);
        }
    }
    return report;
}

}  // namespace kivscan
