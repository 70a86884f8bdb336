/*
 * Gives the in-process and the process tests the same extraction cases and the same measure of
 * success. A test takes a kind and a destination from a row, has an archive written, extracts it
 * and checks the resulting tree by paths and sizes, not by content.
 */
#include "startup/startup_support.h"

#include <QFileInfo>
#include <QTest>
#include <utility>

#include "platform/native_path.h"

namespace startup_test {

// A missing file has size 0 in QFileInfo, so the size checks also fail when a file is absent.
bool holdsTree(const QString& folder) {
    return QFileInfo(folder + "/docs/a.txt").size() == 1536 && QFileInfo(folder + "/docs/sub").isDir() &&
           QFileInfo(folder + "/top.bin").size() == 10;
}

void addExtractionRows() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("toFolder");
    const std::pair<const char*, fixtures::Kind> kinds[] = {{"kiv", fixtures::Kind::Kiv},
                                                            {"zip", fixtures::Kind::Zip},
                                                            {"7z", fixtures::Kind::SevenZip},
                                                            {"alz", fixtures::Kind::Alz}};
    // Two rows for each kind, for instance "kiv here" and "kiv to folder".
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s here", name) << int(kind) << false;
        QTest::addRow("%s to folder", name) << int(kind) << true;
    }
}

// Separate folders keep the archives apart, since both can have the same file name; only the first
// has a password.
LockedThenOpen writeLockedThenOpen(const QString& folder, fixtures::Kind kind, const std::string& password) {
    const std::filesystem::path root = kivrel::platform::nativePath(folder);
    std::filesystem::create_directories(root / "one");
    std::filesystem::create_directories(root / "two");
    return {fixtures::writeArchive(root / "one", kind, password),
            fixtures::writeArchive(root / "two", fixtures::Kind::Kiv)};
}

}  // namespace startup_test
