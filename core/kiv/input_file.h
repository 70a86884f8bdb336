// One input file read from start to end with the system's own calls: packing many small files is
// bound by per-file costs. Opened for reading while other programs may read or write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace kiv {

class InputFile {
  public:
    // Throws std::system_error when the file cannot be opened. path is in the system's form.
    explicit InputFile(const std::filesystem::path::string_type& path);
    InputFile(InputFile&&) noexcept = default;
    InputFile& operator=(InputFile&&) noexcept = default;

    // Fills buffer with up to n bytes; fewer only at the end of the file or on a read error.
    std::size_t read(std::uint8_t* buffer, std::size_t n);

  private:
    struct Handle;
    struct HandleCloser {
        void operator()(Handle* handle) const;
    };
    std::unique_ptr<Handle, HandleCloser> handle_;
};

}  // namespace kiv
