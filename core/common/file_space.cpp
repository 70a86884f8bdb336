#include "common/file_space.h"

#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kiv {

#ifdef _WIN32

// Windows files are never reserved (OutputFile::reserve gives no space there).
FileView::~FileView() = default;
FileSpace::~FileSpace() = default;
std::optional<FileView> FileSpace::view(std::uint64_t, std::size_t) const {
    return std::nullopt;
}

#else

FileView::~FileView() {
    if (mapping_ != nullptr) {
        ::munmap(mapping_, mappedLength_);
    }
}

FileSpace::~FileSpace() {
    ::close(descriptor_);
}

std::optional<FileView> FileSpace::view(std::uint64_t offset, std::size_t length) const {
    if (length == 0 || offset > size_ || length > size_ - offset) {
        return std::nullopt;
    }
    // A mapping starts at a page boundary: map from the page that holds offset.
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset - offset % page;
    const auto lead = static_cast<std::size_t>(offset - start);
    void* mapping = ::mmap(nullptr, lead + length, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_,
                           static_cast<off_t>(start));
    if (mapping == MAP_FAILED) {
        return std::nullopt;
    }
    // Asks for the file's pages in large units: page by page, the threads writing into one file
    // spend most of their time contending for the file's page-cache locks. Advice only: where it
    // is not taken the pages come in one by one.
    ::madvise(mapping, lead + length, MADV_HUGEPAGE);
    return FileView(mapping, lead + length, {static_cast<std::uint8_t*>(mapping) + lead, length});
}

#endif

FileView::FileView(FileView&& other) noexcept
    : mapping_(other.mapping_), mappedLength_(other.mappedLength_), bytes_(other.bytes_) {
    other.mapping_ = nullptr;
    other.bytes_ = {};
}

FileView& FileView::operator=(FileView&& other) noexcept {
    std::swap(mapping_, other.mapping_);
    std::swap(mappedLength_, other.mappedLength_);
    std::swap(bytes_, other.bytes_);
    return *this;
}

}  // namespace kiv
