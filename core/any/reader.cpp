/*
 * Detects the format, opens the back end that the format table gives for it, and forwards later
 * calls there. The constructor does all the detecting and opening and fills the summary once, so
 * the other methods need no check of whether the archive is open.
 */
#include "any/reader.h"

#include "any/backend.h"
#include "any/format_table.h"
#include "common/errors.h"
#include "common/paths.h"

namespace kiv::any {

// Defined here so that the public header need not know Backend.
struct Reader::Impl {
    ArchiveSummary summary;
    std::unique_ptr<Backend> backend;
};

namespace {

std::unique_ptr<Backend> openBackend(Format format, const std::filesystem::path& archive,
                                     std::string password, std::uint32_t threads) {
    // A row without an open function stands for a format that cannot be read; it ends in the error
    // below and not in a call through null.
    const OpenFn open = formatRow(format).open;
    if (open == nullptr) {
        throw KivError("unknown or unsupported archive format: " + toUtf8Generic(archive));
    }
    return open(archive, std::move(password), threads);
}

}  // namespace

Reader::Reader(const std::filesystem::path& archive, std::string password, std::uint32_t threads)
    : impl_(std::make_unique<Impl>()) {
    ArchiveSummary& summary = impl_->summary;
    // Detection has to come first, since the format picks the back end, and the remaining fields
    // are asked of that back end.
    summary.format = detectFormat(archive);
    impl_->backend = openBackend(summary.format, archive, std::move(password), threads);
    summary.encrypted = impl_->backend->encrypted();
    summary.totalSize = impl_->backend->totalSize();
    summary.entryCount = impl_->backend->entries().size();
}

// Defaulted here because unique_ptr can delete Impl only where the type is complete.
Reader::~Reader() = default;

const ArchiveSummary& Reader::summary() const {
    return impl_->summary;
}

const std::vector<Entry>& Reader::entries() const {
    return impl_->backend->entries();
}

const kiv::ArchiveInfo* Reader::kivInfo() const {
    return impl_->backend->kivInfo();
}

void Reader::extractAll(const std::filesystem::path& dest, const ProgressFn& progress) {
    impl_->backend->extractAll(dest, progress);
}

void Reader::extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                            const ProgressFn& progress) {
    impl_->backend->extractEntries(names, dest, progress);
}

}  // namespace kiv::any
