// What a malware scan found: one remark per file that is a threat, cannot be read or could not be
// scanned, and the counts of the files looked at.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace kivscan {

struct Finding {
    QString path;          // relative to the scanned folder, '/' separators
    bool flagged = false;  // a threat or an unreadable file; false when only the scan call failed
    QString message;       // translated remark
};

struct Report {
    std::uint32_t scannedFiles = 0;    // handed to the scanner, plus empty files
    std::uint32_t truncatedFiles = 0;  // larger than the cap: only their first part was scanned
    std::vector<Finding> findings;     // in scanning order
};

}  // namespace kivscan
