#include "dragout/drag_fixture.h"

#include <map>

#include "any/create.h"
#include "any/reader.h"

namespace dragfixture {

namespace {

const std::map<std::string, kiv::test::Bytes>& files() {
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
    return files().at(name);
}

QString qpath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

Archive write(const std::filesystem::path& folder, const std::string& fileName, const std::string& password) {
    const std::filesystem::path tree = folder / (fileName + "-tree");
    for (const auto& [name, bytes] : files()) {
        kiv::test::writeFile(tree / name, bytes);
    }
    kiv::any::CreateOptions options;
    options.password = password;
    const std::filesystem::path out = folder / fileName;
    kiv::any::create(out, {tree / "readme.txt", tree / "src"}, options, {});
    kiv::any::Reader reader(out, password, 0);
    return {qpath(out), reader.entries()};
}

}  // namespace dragfixture
