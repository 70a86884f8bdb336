/*
 * Builds small archives from a fixed table of files and gives tests the bytes to expect from them.
 * write() lays the files out on disk, packs them and returns the archive's path with the entries
 * read back; contentOf() answers from the same table. addArchiveKinds() supplies a row for each
 * format, and engineMissingFor() tells whether a row's format cannot be used here.
 */
#include "dragout/drag_fixture.h"

#include <QTest>
#include <map>

#include "any/create.h"
#include "any/engine_support.h"
#include "any/reader.h"
#include "common/errors.h"

namespace dragfixture {

namespace {

const std::map<std::string, kiv::test::Bytes>& files() {
    // Built once, on the first call, so what is written and what is later compared come from the
    // same bytes.
    static const std::map<std::string, kiv::test::Bytes> contents = {
        {"readme.txt", kiv::test::textBytes(300)},
        {"src/docs/a.txt", kiv::test::randomBytes(2000, 2)},
        {"src/docs/img/b.png", kiv::test::randomBytes(700, 3)},
        {"src/top.bin", kiv::test::randomBytes(10, 4)},
    };
    return contents;
}

}  // namespace

kiv::test::Bytes contentOf(const std::string& name) {
    // at() throws std::out_of_range for a name not in the table, folders included.
    return files().at(name);
}

void addArchiveKinds() {
    QTest::addColumn<std::string>("archiveName");
    QTest::newRow("kiv") << std::string("plain.kiv");
    QTest::newRow("zip") << std::string("plain.zip");
}

bool engineMissingFor(const std::string& archiveName) {
    if (!archiveName.ends_with(".zip")) {
        return false;
    }
    try {
        // Loading is itself the test: a KivError means that the engine is missing, and other
        // exceptions pass through.
        kiv::any::loadEngine();
        return false;
    } catch (const kiv::KivError&) {
        return true;
    }
}

QString qpath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

Archive write(const std::filesystem::path& folder, const std::string& fileName, const std::string& password) {
    // Named after the archive, so archives with different names can share a folder.
    const std::filesystem::path tree = folder / (fileName + "-tree");
    for (const auto& [name, bytes] : files()) {
        kiv::test::writeFile(tree / name, bytes);
    }
    kiv::any::CreateOptions options;
    options.password = password;
    const std::filesystem::path out = folder / fileName;
    // Passing the two top items instead of the tree keeps the "-tree" folder out of the entry
    // names.
    kiv::any::create(out, {tree / "readme.txt", tree / "src"}, options, {});
    kiv::any::Reader reader(out, password, 0);
    return {qpath(out), reader.entries()};
}

}  // namespace dragfixture
