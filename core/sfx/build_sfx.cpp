#include "sfx/build_sfx.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/errors.h"
#include "common/paths.h"
#include "sfx/compose_metadata.h"
#include "sfx/embeddable_archive.h"
#include "sfx/installer_settings.h"
#include "sfx/regular_file.h"
#include "sfx/resource_table.h"
#include "sfx/sfx_trailer.h"
#include "sfx/staged_output.h"
#include "sfx/stream_copy.h"
#include "sfx/web_download.h"

namespace kiv {
namespace {

// 4 MiB; one buffer of this size serves the stub, the assets and the archive in turn.
constexpr std::size_t kCopyChunk = 4u << 20;

std::uint64_t fileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw std::filesystem::filesystem_error("file_size", path, error);
    }
    return size;
}

// Compares file identity rather than spelling, so a link or a relative path to the same file is
// caught. A query that fails, as for an output that does not exist yet, counts as different.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Renaming the finished file over an input would destroy that input.
void refuseOverwritingInputs(const std::filesystem::path& output, const SfxBuildOptions& options, bool web,
                             const std::vector<InstallerResource>& resources) {
    std::vector<std::filesystem::path> inputs{options.stub};
    // hashOf may be empty in a web build, which is why the loop below skips empty paths.
    inputs.push_back(web ? options.hashOf : options.archive);
    for (const auto& resource : resources) {
        inputs.push_back(resource.source);
    }
    for (const auto& input : inputs) {
        if (!input.empty() && sameFile(output, input)) {
            throw KivError("output is one of the input files: " + toUtf8Generic(output));
        }
    }
}

// Adds to tableLength without resetting it, so the caller must pass it in as zero.
void writeResources(std::ostream& out, const std::vector<InstallerResource>& resources,
                    std::vector<char>& buffer, std::uint64_t& tableLength) {
    for (const auto& resource : resources) {
        // The size precedes the data in the record, so it is fixed before copying starts.
        const std::uint64_t size = fileSize(resource.source);
        const auto head = encodeSfxResourceRecordHead(SfxResourceRecord{resource.name, size});
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        std::ifstream in(resource.source, std::ios::binary);
        copyExactly(in, out, size, buffer, resource.source);
        // A 1000-byte asset named "bg.png" has a 16-byte head (10 fixed plus 6 for the name) and
        // adds 1016.
        tableLength += head.size() + size;
    }
}

std::uint64_t writeArchive(std::ostream& out, const std::filesystem::path& archive, std::vector<char>& buffer,
                           const ProgressFn& progress) {
    std::ifstream in(archive, std::ios::binary);
    if (!in) {
        throw KivError("cannot open archive");
    }
    const std::uint64_t size = fileSize(archive);
    const std::uint64_t copied = copyToEnd(in, out, buffer, archive, [&](std::uint64_t done) {
        if (progress) {
            progress(done, size);
        }
    });
    // A count that differs from the size means the archive changed while it was copied; the stream
    // state covers failed writes.
    if (copied != size || !out) {
        throw KivError("write failed (disk full?)");
    }
    return size;
}

}  // namespace

void buildSfx(const std::filesystem::path& output, const SfxBuildOptions& options,
              const ProgressFn& progress) {
    const bool web = options.archive.empty();
    if (!web) {
        checkEmbeddableArchive(options.archive);
    } else if (options.url.empty()) {
        throw KivError("web installer requires a download URL");
    }
    if (!isRegularFile(options.stub)) {
        throw KivError("SFX stub not found: " + toUtf8Generic(options.stub));
    }
    checkInstallerSettings(options);
    WebDownload download;
    if (web) {
        download = webDownloadFor(options);
    }
    std::vector<InstallerResource> resources;
    const std::string metadata =
        composeInstallerMetadata(output, options, web ? &download : nullptr, resources);
    if (metadata.size() > kSfxMaxMetadataLength) {
        throw KivError("installer metadata exceeds 1 MiB");
    }
    refuseOverwritingInputs(output, options, web, resources);

    std::ifstream stub(options.stub, std::ios::binary);
    if (!stub) {
        throw KivError("cannot open output: " + toUtf8Generic(output));
    }
    StagedOutput staged(output);
    std::ofstream& out = staged.stream();
    std::vector<char> buffer(kCopyChunk);
    copyToEnd(stub, out, buffer, options.stub);
    out.write(metadata.data(), static_cast<std::streamsize>(metadata.size()));

    SfxTrailer trailer;
    trailer.metadataLength = metadata.size();
    writeResources(out, resources, buffer, trailer.resourceTableLength);
    if (!web) {
        trailer.archiveLength = writeArchive(out, options.archive, buffer, progress);
    }
    const auto tail = encodeSfxTrailer(trailer);
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    staged.commit();
}

}  // namespace kiv
