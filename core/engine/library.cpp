/*
 * Loads the engine library, resolves its exported functions and copies its format table into
 * memory; formats are then looked up there, and archive readers and writers are created from them.
 * Construction does all the loading: a missing function, a failed table read or an empty table
 * throws, so a finished object has at least one format. findFormat and format hand out pointers
 * and references into that table, which nothing here changes after construction. createReader and
 * createWriter pass a format's class id back to the engine to get the object.
 */
#include "engine/library.h"

#include <algorithm>
#include <cstring>

#include "engine/error.h"
#include "engine/result_text.h"

namespace kiv::engine {
namespace {

// The cast is unchecked: Function must match the exported function's real signature, calling
// convention included.
template <typename Function>
Function requireSymbol(const platform::SharedLibrary& library, const char* name) {
    void* symbol = library.symbol(name);
    if (symbol == nullptr) {
        throw Error(std::string("not a 7-Zip engine: no function ") + name);
    }
    return reinterpret_cast<Function>(symbol);
}

std::optional<platform::SharedLibrary> loadAllocatorHost() {
    const std::filesystem::path name = platform::stringAllocatorLibrary();
    if (name.empty()) {
        return std::nullopt;
    }
    return platform::SharedLibrary(name);
}

const platform::SharedLibrary& allocatorLibrary(const platform::SharedLibrary& engine,
                                                const std::optional<platform::SharedLibrary>& host) {
    return host ? *host : engine;
}

// A multi-signature value is a run of length-prefixed signatures.
std::vector<std::vector<std::uint8_t>> splitSignatures(const std::vector<std::uint8_t>& packed) {
    std::vector<std::vector<std::uint8_t>> signatures;
    std::size_t at = 0;
    while (at < packed.size()) {
        const std::size_t length = packed[at++];
        // A zero length, or one that runs past the end, stops the parse and keeps what was read so
        // far. The bytes 2 'A' 'B' 5 'C' give only "AB", since 5 exceeds the one byte left.
        if (length == 0 || length > packed.size() - at) {
            break;
        }
        signatures.emplace_back(packed.begin() + static_cast<std::ptrdiff_t>(at),
                                packed.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return signatures;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        // Equal positions mean a leading or repeated space; it yields no word, so it does not
        // shift the positions that pairExtensions matches up.
        if (end > at) {
            out.emplace_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return out;
}

// The engine gives "gz gzip tgz" beside "* * .tar": "*" keeps nothing in the extension's place.
std::vector<std::pair<std::string, std::string>> pairExtensions(std::string_view extensions,
                                                                std::string_view added) {
    const std::vector<std::string> names = words(extensions);
    const std::vector<std::string> additions = words(added);
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Matched by position: "gz gzip tgz" with "* * .tar" leaves gz and gzip empty and gives
        // tgz ".tar". When the second list is shorter, the extensions beyond its end stay empty
        // too.
        const bool adds = i < additions.size() && additions[i] != "*";
        out.emplace_back(names[i], adds ? additions[i] : std::string());
    }
    return out;
}

// Folds only ASCII letters and ignores the locale; all other bytes must be equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Members are initialised in the order the class declares them, so engine_ and allocatorHost_ must
// stay declared ahead of the function pointers and strings_, which are looked up in them.
// Destruction runs in reverse, so both libraries are unloaded after strings_ and formats_ are
// gone.
Library::Library(const std::filesystem::path& path)
    : engine_(path),
      allocatorHost_(loadAllocatorHost()),
      createObject_(requireSymbol<CreateObjectFn>(engine_, "CreateObject")),
      numberOfFormats_(requireSymbol<GetNumberOfFormatsFn>(engine_, "GetNumberOfFormats")),
      handlerProperty_(requireSymbol<GetHandlerProperty2Fn>(engine_, "GetHandlerProperty2")),
      strings_(
          requireSymbol<SysAllocStringFn>(allocatorLibrary(engine_, allocatorHost_), "SysAllocString"),
          requireSymbol<SysFreeStringFn>(allocatorLibrary(engine_, allocatorHost_), "SysFreeString"),
          requireSymbol<SysStringByteLenFn>(allocatorLibrary(engine_, allocatorHost_), "SysStringByteLen")) {
    readFormats();
}

void Library::handlerProperty(std::uint32_t index, PROPID id, Variant& value) const {
    const HRESULT result = handlerProperty_(index, id, value.out());
    if (failed(result)) {
        throw Error("cannot read the engine's format table: " + resultText(result), result);
    }
}

void Library::readFormats() {
    std::uint32_t count = 0;
    const HRESULT result = numberOfFormats_(&count);
    if (failed(result)) {
        throw Error("cannot read the engine's format table: " + resultText(result), result);
    }
    Variant value(strings_);
    for (std::uint32_t i = 0; i < count; ++i) {
        FormatInfo info;
        // The engine's own number, not the position in formats_: the two drift apart once a
        // handler is skipped below.
        info.index = i;
        handlerProperty(i, kHandlerName, value);
        info.name = value.text().value_or("");
        handlerProperty(i, kHandlerClassId, value);
        const std::vector<std::uint8_t> classId = value.bytes();
        // This check also guards the memcpy below, which reads exactly sizeof(Guid) bytes.
        if (classId.size() != sizeof(Guid)) {
            continue;  // a handler that cannot be created
        }
        std::memcpy(&info.classId, classId.data(), sizeof(Guid));
        handlerProperty(i, kHandlerUpdate, value);
        info.canWrite = value.isTrue();
        handlerProperty(i, kHandlerKeepName, value);
        info.keepsName = value.isTrue();
        handlerProperty(i, kHandlerExtension, value);
        // Kept in a string of its own because value receives the next property before the two
        // lists are paired.
        const std::string extensions = value.text().value_or("");
        handlerProperty(i, kHandlerAddExtension, value);
        info.contentExtensions = pairExtensions(extensions, value.text().value_or(""));
        handlerProperty(i, kHandlerSignature, value);
        // The single signature and the multi-signature run end up in one list. A format with
        // neither keeps an empty list, so formatsBySignature cannot match it by signature.
        if (std::vector<std::uint8_t> signature = value.bytes(); !signature.empty()) {
            info.signatures.push_back(std::move(signature));
        }
        handlerProperty(i, kHandlerMultiSignature, value);
        for (std::vector<std::uint8_t>& signature : splitSignatures(value.bytes())) {
            info.signatures.push_back(std::move(signature));
        }
        handlerProperty(i, kHandlerSignatureOffset, value);
        // One offset serves all of the format's signatures; a handler that gives none is matched
        // at the start of the file.
        info.signatureOffset = static_cast<std::uint32_t>(value.unsignedValue().value_or(0));
        formats_.push_back(std::move(info));
    }
    if (formats_.empty()) {
        throw Error("not a 7-Zip engine: no archive formats");
    }
}

// The first match in the engine's order wins. The pointer refers into formats_, so it must not
// outlive this Library; nullptr means there is no such format.
const FormatInfo* Library::findFormat(std::string_view name) const {
    for (const FormatInfo& info : formats_) {
        if (equalsIgnoringCase(info.name, name)) {
            return &info;
        }
    }
    return nullptr;
}

// Format::Auto has no handler name, so it throws here as well; a caller has to settle on a
// concrete format first.
const FormatInfo& Library::format(Format format) const {
    const char* name = format == Format::Zip ? "zip" : format == Format::SevenZip ? "7z" : nullptr;
    const FormatInfo* info = name != nullptr ? findFormat(name) : nullptr;
    if (info == nullptr) {
        throw Error(std::string("the engine has no handler for ") +
                    (name != nullptr ? name : "automatic detection"));
    }
    return *info;
}

// The returned object runs code inside engine_, so it must be released before this Library is
// destroyed.
ComPtr<IInArchive> Library::createReader(const FormatInfo& format) const {
    ComPtr<IInArchive> archive;
    const HRESULT result = createObject_(&format.classId, &IInArchive::iid, archive.receiveVoid());
    // A success code that comes without an object counts as a failure too, so callers never
    // receive an empty pointer.
    if (failed(result) || !archive) {
        throw Error("cannot create the " + format.name + " reader: " + resultText(result), result);
    }
    return archive;
}

// canWrite is not consulted here: for a format that cannot be written, the outcome rests on the
// engine's answer.
ComPtr<IOutArchive> Library::createWriter(const FormatInfo& format) const {
    ComPtr<IOutArchive> archive;
    const HRESULT result = createObject_(&format.classId, &IOutArchive::iid, archive.receiveVoid());
    if (failed(result) || !archive) {
        throw Error("cannot create the " + format.name + " writer: " + resultText(result), result);
    }
    return archive;
}

}  // namespace kiv::engine
