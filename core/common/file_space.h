// The space of an output file whose full size is reserved up front, so that threads other than the
// one writing the file can place ranges of its bytes straight into it, through writable mappings:
// decoding a block into its place costs no copy, and the pages of a large file are taken by all
// those threads instead of by one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kiv {

// A writable mapping of one range of a file; undone when destroyed. Its bytes reach the file as
// they are written (the file's pages are the mapping's memory).
class FileView {
  public:
    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&& other) noexcept;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView();

    std::span<std::uint8_t> bytes() const { return bytes_; }

  private:
    friend class FileSpace;
    FileView(void* mapping, std::size_t mappedLength, std::span<std::uint8_t> bytes)
        : mapping_(mapping), mappedLength_(mappedLength), bytes_(bytes) {}

    void* mapping_;
    std::size_t mappedLength_;
    std::span<std::uint8_t> bytes_;
};

// Made by OutputFile::reserve. Holds a handle of its own to the file, so views can be mapped from
// any thread for as long as the space is shared, whenever the file itself is closed.
class FileSpace {
  public:
    // Takes over descriptor, a second handle to a file whose size is at least size bytes.
    FileSpace(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
    ~FileSpace();
    FileSpace(const FileSpace&) = delete;
    FileSpace& operator=(const FileSpace&) = delete;

    // The bytes [offset, offset + length) of the file, or nothing when they lie outside the
    // reserved size or the system will not map them (the caller then writes them as usual).
    std::optional<FileView> view(std::uint64_t offset, std::size_t length) const;

  private:
    int descriptor_;
    std::uint64_t size_;
};

}  // namespace kiv
