// Opening the archives that the tests write.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alz/alz_reader.h"
#include "alz_writer.h"
#include "common/errors.h"
#include "support/temp_dir.h"

namespace kiv::test::alz {

// Korean names as code page 949 bytes.
inline const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB";                    // 한글
inline const std::string kFileTxtCp949 = "\xC6\xC4\xC0\xCF.txt";               // 파일.txt
inline const std::string kDdomCp949 = "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF.bin";  // 똠방각하.bin

inline std::unique_ptr<AlzReader> openImage(const TempDir& dir, const AlzImage& image,
                                            const std::vector<std::size_t>& cuts = {},
                                            const std::string& password = "") {
    writeVolumes(image.bytes(), dir / "archive.alz", cuts);
    return std::make_unique<AlzReader>(dir / "archive.alz", password);
}

// A file's bytes in one read: the tests compare many megabytes.
inline Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The message of the kiv::KivError (or subclass) that opening the image throws, "" if none.
inline std::string openError(const AlzImage& image, const std::vector<std::size_t>& cuts = {}) {
    TempDir dir;
    try {
        openImage(dir, image, cuts);
    } catch (const KivError& e) {
        return e.what();
    }
    return "";
}

}  // namespace kiv::test::alz
