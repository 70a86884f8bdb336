/*
 * Writes one small archive per kind and returns its path in the form the window gets from Qt. The
 * .kiv, .zip and .7z kinds are packed from a tree written to disk, while tar, RAR and ALZ are put
 * together in memory by test writers. Both ways have to describe the same tree, so a change to
 * writeTree() has to be repeated in the cases of writeArchive().
 */
#include "window/archive_fixtures.h"

#include <QDir>

#include "any/create.h"
#include "any/engine_support.h"
#include "common/errors.h"
#include "support/files.h"
#include "tests/core/alz/alz_writer.h"
#include "tests/core/engine/fixture_writers.h"

namespace fixtures {

namespace {

void writeTree(const std::filesystem::path& root) {
    kiv::test::writeFile(root / "docs" / "a.txt", kiv::test::textBytes(1536));
    std::filesystem::create_directories(root / "docs" / "sub");
    kiv::test::writeFile(root / "top.bin", kiv::test::randomBytes(10));
}

// Packs a fresh tree with the program's own create(), which is given no format option here, only
// the file name with its extension.
QString created(const std::filesystem::path& folder, const char* name, const std::string& password,
                bool hide) {
    // Named after the archive, as in "sample.zip-tree", so that several kinds can be written into
    // one folder without sharing a tree.
    const std::filesystem::path tree = folder / (std::string(name) + "-tree");
    writeTree(tree);
    kiv::any::CreateOptions options;
    options.password = password;
    options.hideNames = hide;
    const std::filesystem::path out = folder / name;
    // Passes the two items and not the tree folder, so that docs and top.bin stand at the top of
    // the archive.
    kiv::any::create(out, {tree / "docs", tree / "top.bin"}, options, {});
    return qpath(out);
}

}  // namespace

QString qpath(const std::filesystem::path& path) {
    // Qt's own form, '/' separators, as file dialogs and dropped URLs give paths to the window.
#ifdef _WIN32
    return QDir::fromNativeSeparators(QString::fromStdWString(path.wstring()));
#else
    return QString::fromStdString(path.string());
#endif
}

bool needsEngine(Kind kind) {
    return kind != Kind::Kiv && kind != Kind::KivHidden && kind != Kind::Alz;
}

// Tells a missing engine by trying to load it. Only KivError counts as "not here"; any other
// exception goes on to the caller.
bool engineLoads() {
    try {
        kiv::any::loadEngine();
        return true;
    } catch (const kiv::KivError&) {
        return false;
    }
}

// File names are fixed per kind, so two archives of one kind need separate folders. The password
// has no effect on the Tar and Rar cases.
QString writeArchive(const std::filesystem::path& folder, Kind kind, const std::string& password) {
    using kiv::test::textBytes;
    switch (kind) {
        case Kind::Kiv:
            return created(folder, "plain.kiv", password, false);
        case Kind::KivHidden:
            return created(folder, "hidden.kiv", password, true);
        case Kind::Zip:
            return created(folder, "sample.zip", password, false);
        case Kind::SevenZip:
            return created(folder, "sample.7z", password, false);
        case Kind::SevenZipHidden:
            return created(folder, "hidden.7z", password, true);
        case Kind::Tar: {
            using kiv::test::TarType;
            const std::filesystem::path out = folder / "sample.tar";
            kiv::test::writeFile(
                out, kiv::test::tarArchive({{"docs/", {}, TarType::Directory, {}},
                                            {"docs/a.txt", textBytes(1536), TarType::File, {}},
                                            {"docs/sub/", {}, TarType::Directory, {}},
                                            {"top.bin", kiv::test::randomBytes(10), TarType::File, {}}}));
            return qpath(out);
        }
        case Kind::Rar: {
            // Names use backslashes here, and the third value marks a folder.
            const std::filesystem::path out = folder / "sample.rar";
            kiv::test::writeFile(out, kiv::test::rarArchive({{"docs", {}, true},
                                                             {"docs\\a.txt", textBytes(1536)},
                                                             {"docs\\sub", {}, true},
                                                             {"top.bin", kiv::test::randomBytes(10)}}));
            return qpath(out);
        }
        case Kind::Alz: {
            namespace alz = kiv::test::alz;
            // One file is deflated and the other stored, so reading the archive covers both
            // methods. The password goes to the file records only, not to the folders.
            alz::AlzImage image;
            image.header()
                .file(alz::directoryRecord("docs\\"))
                .file(alz::fileRecord("docs\\a.txt", textBytes(1536), alz::kDeflate, password))
                .file(alz::directoryRecord("docs\\sub\\"))
                .file(alz::fileRecord("top.bin", kiv::test::randomBytes(10), alz::kStored, password))
                .finish();
            const std::filesystem::path out = folder / "sample.alz";
            alz::writeVolumes(image.bytes(), out);
            return qpath(out);
        }
    }
    // Reached only with a value outside the enum; the empty path then stands for no archive.
    return {};
}

}  // namespace fixtures
