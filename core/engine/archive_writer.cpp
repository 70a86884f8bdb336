/*
 * Gathers settings and inputs, then writes a new archive in compressTo. The inputs become a plan
 * of new items that the engine works through by way of an UpdateCallback, sending its bytes to an
 * ArchiveOutStream. A single file is built under a temporary path and moved into place at the end,
 * while volumes are written under their final names from the start. Nothing is created on disk
 * before the format and the output have been checked.
 */
#include "engine/archive_writer.h"

#include <memory>
#include <system_error>

#include "common/errors.h"
#include "common/exclusive_files.h"
#include "common/paths.h"
#include "common/replacement_file.h"
#include "common/volume_names.h"
#include "engine/archive_out_stream.h"
#include "engine/error.h"
#include "engine/update_callback.h"

namespace kiv::engine {
namespace fs = std::filesystem;

namespace {

// Writes the update into the stream and completes it; a failure removes what the stream made.
std::uint64_t writeInto(IOutArchive& archive, ArchiveOutStream& stream, UpdateCallback& callback,
                        const FirstError& errors) {
    try {
        runUpdate(archive, stream, callback, errors);
        // Completing the stream belongs inside the try: a full disk may show only here, and the
        // files must then be removed as well.
        return stream.finish();
    } catch (...) {
        stream.discard();
        throw;
    }
}

}  // namespace

ArchiveWriter::ArchiveWriter(const Library& library, Format format)
    : ArchiveHandler(library, {}), format_(format) {
    if (format == Format::Auto) {
        throw Error("a new archive needs a named format");
    }
}

void ArchiveWriter::setPassword(std::string password, bool cryptHeaders) {
    // The password is tested before the next line moves it away. Without one there is nothing to
    // encrypt names with, so cryptHeaders is dropped.
    settings_.encryptHeaders = cryptHeaders && !password.empty();
    ArchiveHandler::setPassword(std::move(password));
}

void ArchiveWriter::addFile(const fs::path& file, const std::string& name) {
    items_.addFile(file, name);
}

void ArchiveWriter::addDirectory(const fs::path& folder) {
    // The empty name makes the folder keep its own.
    items_.addPath(folder, {});
}

void ArchiveWriter::addItems(const std::vector<std::pair<fs::path, std::string>>& items) {
    for (const auto& [path, name] : items) {
        items_.addPath(path, name);
    }
}

void ArchiveWriter::refuseExisting(const fs::path& output) const {
    // With volumes nothing is written at output itself, so the check looks at the first volume's
    // name instead.
    const fs::path first = volumeSize_ != 0 ? volumeFileName(output, 1) : output;
    if (overwrite_ == OverwriteMode::None && somethingAt(first)) {
        throw KivError("output already exists: " + toUtf8Generic(first));
    }
}

std::uint64_t ArchiveWriter::compressTo(const fs::path& output) {
    const FormatInfo& info = library().format(format_);
    if (!info.canWrite) {
        throw Error("the engine cannot write " + info.name + " archives");
    }
    // Must come before any stream exists, because creating one empties a file already at its path.
    refuseExisting(output);
    ComPtr<IOutArchive> archive = library().createWriter(info);
    applyWriteSettings(*archive, settings_);

    std::vector<UpdateItem> plan;
    plan.reserve(items_.items().size());
    for (const NewItem& item : items_.items()) {
        // The plan points into items_, which must stay unchanged until the update is over.
        plan.push_back(UpdateItem{UpdateItem::kNoOldIndex, {}, &item});
    }
    auto errors = std::make_shared<FirstError>();
    // The null stands for the old archive, as there is none to copy items from.
    const auto callback = makeCom<UpdateCallback>(*this, std::move(plan), nullptr, errors);
    if (volumeSize_ != 0) {
        const auto stream = makeCom<ArchiveOutStream>(output, volumeSize_, errors);
        return writeInto(*archive, *stream, *callback, *errors);
    }
    ReplacementFile replacement(output);
    const auto stream = makeCom<ArchiveOutStream>(replacement.path(), 0, errors);
    const std::uint64_t bytes = writeInto(*archive, *stream, *callback, *errors);
    // Reached only after a complete write; an exception above skips it, and an existing output
    // keeps its content.
    replacement.commit();
    return bytes;
}

}  // namespace kiv::engine
