#include "any/create.h"

#include <cctype>

#include "any/engine_create.h"
#include "any/engine_support.h"
#include "any/format.h"
#include "common/errors.h"
#include "common/paths.h"
#include "kiv/writer.h"

namespace kiv::any {

namespace {

// The kind of archive to write, from the output's extension in any letter case.
Format targetFormat(const std::filesystem::path& output) {
    std::string extension = toUtf8Generic(output.filename().extension());
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".kiv") {
        return Format::Kiv;
    }
    if (extension == ".zip") {
        return Format::Zip;
    }
    if (extension == ".7z") {
        return Format::SevenZip;
    }
    throw KivError("unsupported target format (use .kiv / .zip / .7z): " + toUtf8Generic(output));
}

CreateResult createKiv(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                       const CreateOptions& options, const ProgressFn& progress) {
    WriteOptions write;
    write.codec = options.codec;
    write.level = options.level >= 0 ? options.level : (options.codec == 2 ? 6 : 3);
    write.blockSize = options.blockSize;
    write.password = options.password;
    write.encryptIndex = options.hideNames;
    write.volumeSize = options.volumeSize;
    write.threads = options.threads;
    const WriteResult result = kiv::create(output, inputs, write, progress);
    return {result.files, result.inputBytes, result.archiveBytes};
}

}  // namespace

CreateResult create(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                    const CreateOptions& options, const ProgressFn& progress) {
    const Format kind = targetFormat(output);
    if (kind == Format::Kiv) {
        return createKiv(output, inputs, options, progress);
    }
    if (options.hideNames) {
        if (kind == Format::Zip) {
            throw KivError("zip does not support filename encryption (use .7z or .kiv)");
        }
        if (options.password.empty()) {
            throw KivError("header encryption requires a password");
        }
    }
    if (kind == Format::Zip) {
        checkZipPassword(options.password);
    }
    return createWithEngine(kind, output, inputs, options, progress);
}

}  // namespace kiv::any
