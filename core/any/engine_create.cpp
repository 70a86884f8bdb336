/*
 * Packs input files and folders into a new zip or 7z archive through the engine's writer. The two
 * public functions first refuse the option combinations their format cannot honour, then share one
 * routine that checks the password, sets up the writer, queues the inputs, counts them and
 * compresses. The counting has to follow the queueing, because the writer's own list of new items
 * supplies both the result's figures and the first progress total.
 */
#include "any/engine_create.h"

#include <string>
#include <utility>

#include "any/engine_support.h"
#include "common/errors.h"
#include "engine/archive_writer.h"

namespace kiv::any {
namespace fs = std::filesystem;

namespace {

CreateResult createWithEngine(engine::Format format, const fs::path& output,
                              const std::vector<fs::path>& inputs, const CreateOptions& options,
                              const ProgressFn& progress) {
    // Stands outside engineGuard and ahead of loadEngine, so a refused password costs neither an
    // engine load nor a writer.
    checkPassword(format, options.password);
    return engineGuard([&] {
        engine::ArchiveWriter writer(loadEngine(), format);
        writer.setOverwriteMode(engine::OverwriteMode::Overwrite);
        writer.setCompressionLevel(engineLevel(options.level));
        // With an empty password hideNames is dropped here without a word; the callers have to
        // refuse that pair beforehand.
        if (!options.password.empty()) {
            writer.setPassword(options.password, options.hideNames);
        }
        if (options.volumeSize != 0) {
            writer.setVolumeSize(options.volumeSize);
        }
        // Each input under its own name, a folder with everything inside it.
        std::vector<std::pair<fs::path, std::string>> named;
        for (const fs::path& input : inputs) {
            named.emplace_back(input, std::string());
        }
        writer.addItems(named);
        CreateResult result;
        for (const engine::NewItem& item : writer.newItems()) {
            // Folders are left out of both figures: a folder holding files of 10 and 20 bytes
            // gives files = 2 and inputBytes = 30.
            if (!item.isDir) {
                ++result.files;
                result.inputBytes += item.size;
            }
        }
        ProgressHook hook;
        hook.attach(writer, progress, result.inputBytes);
        hook.run([&] { result.archiveBytes = writer.compressTo(output); });
        return result;
    });
}

}  // namespace

engine::CompressionLevel engineLevel(std::int32_t level) {
    using engine::CompressionLevel;
    // The tests run upwards, so each needs only its upper bound: 5 fails level <= 4, passes level
    // <= 6 and becomes Normal, the same as a negative level.
    if (level < 0) {
        return CompressionLevel::Normal;
    }
    if (level == 0) {
        return CompressionLevel::None;
    }
    if (level <= 2) {
        return CompressionLevel::Fastest;
    }
    if (level <= 4) {
        return CompressionLevel::Fast;
    }
    if (level <= 6) {
        return CompressionLevel::Normal;
    }
    if (level <= 8) {
        return CompressionLevel::Max;
    }
    return CompressionLevel::Ultra;
}

CreateResult createZip(const fs::path& output, const std::vector<fs::path>& inputs,
                       const CreateOptions& options, const ProgressFn& progress) {
    if (options.hideNames) {
        throw KivError("zip does not support filename encryption (use .7z or .kiv)");
    }
    return createWithEngine(engine::Format::Zip, output, inputs, options, progress);
}

CreateResult createSevenZip(const fs::path& output, const std::vector<fs::path>& inputs,
                            const CreateOptions& options, const ProgressFn& progress) {
    // Without this check createWithEngine would skip setPassword and write an archive whose names
    // are readable although hiding them was asked for.
    if (options.hideNames && options.password.empty()) {
        throw KivError("header encryption requires a password");
    }
    return createWithEngine(engine::Format::SevenZip, output, inputs, options, progress);
}

}  // namespace kiv::any
