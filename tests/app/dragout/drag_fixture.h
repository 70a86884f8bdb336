// An archive written by the test, for dragging out of: readme.txt at the root and the folder src
// with docs/a.txt, docs/img/b.png and top.bin, each with bytes of its own.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "common/entry.h"
#include "support/files.h"

namespace dragfixture {

struct Archive {
    QString path;
    std::vector<kiv::any::Entry> entries;  // as the reader lists them
};

// The file's bytes as the archive holds them, by entry name ("src/docs/a.txt").
kiv::test::Bytes contentOf(const std::string& name);

// Writes the archive (the kind its extension names: .kiv or .zip) into folder.
Archive write(const std::filesystem::path& folder, const std::string& fileName,
              const std::string& password = "");

// The test's column "archiveName" with a .kiv and a .zip archive.
void addArchiveKinds();
// Whether an archive of this name needs the 7-Zip engine and the engine does not load here.
bool engineMissingFor(const std::string& archiveName);

// Qt's path of a file-system path.
QString qpath(const std::filesystem::path& path);

}  // namespace dragfixture
