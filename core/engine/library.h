// The loaded 7-Zip engine: its exported functions, its string allocator and its table of formats.
// Built once and then only read, so any thread may use it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/com_ptr.h"
#include "engine/com.h"
#include "engine/platform.h"
#include "engine/strings.h"

namespace kiv::engine {

// One format handler of the engine.
struct FormatInfo {
    std::uint32_t index = 0;
    std::string name;  // the engine's own, e.g. "7z", "zip", "Iso"
    Guid classId{};
    std::vector<std::vector<std::uint8_t>> signatures;
    std::uint32_t signatureOffset = 0;
    bool canWrite = false;
    bool keepsName = false;  // single-stream formats whose content is named after the archive
    // The archive extensions (lower case, no dot) and, for each, what the content's name gets in
    // its place ("tgz" -> ".tar"; empty = nothing).
    std::vector<std::pair<std::string, std::string>> contentExtensions;
};

// The formats that the core names itself; Auto lets the engine recognise the archive.
enum class Format { Auto, Zip, SevenZip };

class Library {
  public:
    // Loads the engine and reads its format table; throws engine::Error when the file cannot be
    // loaded or is not a 7-Zip engine.
    explicit Library(const std::filesystem::path& path);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::vector<FormatInfo>& formats() const { return formats_; }
    // The handler for a named format; throws engine::Error when the engine has none.
    const FormatInfo& format(Format format) const;
    const FormatInfo* findFormat(std::string_view name) const;  // case-insensitive
    const StringAllocator& strings() const { return strings_; }

    ComPtr<IInArchive> createReader(const FormatInfo& format) const;
    ComPtr<IOutArchive> createWriter(const FormatInfo& format) const;

  private:
    void readFormats();
    void handlerProperty(std::uint32_t index, PROPID id, Variant& value) const;

    platform::SharedLibrary engine_;
    std::optional<platform::SharedLibrary> allocatorHost_;
    CreateObjectFn createObject_ = nullptr;
    GetNumberOfFormatsFn numberOfFormats_ = nullptr;
    GetHandlerProperty2Fn handlerProperty_ = nullptr;
    StringAllocator strings_;
    std::vector<FormatInfo> formats_;
};

}  // namespace kiv::engine
