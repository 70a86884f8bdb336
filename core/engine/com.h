// The engine's binary interface, declared from its documentation: result codes, GUIDs, the property
// variant and the COM-style interfaces that the core calls or implements. The engine's IUnknown has
// no virtual destructor, so objects are only ever freed through Release.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform.h"

namespace kiv::engine {

using HRESULT = std::int32_t;
using PROPID = std::uint32_t;
using BSTR = wchar_t*;  // preceded by a 4-byte length; made and freed by the engine's allocator

// Success is not one value: kFalse is 1, which failed() also lets through, so a caller that must
// tell "no" from "yes" compares with kOk or kFalse itself.
inline constexpr HRESULT kOk = 0;
inline constexpr HRESULT kFalse = 1;
// The literals are unsigned because they exceed the range of a 32-bit signed integer; the cast
// keeps the bits and so makes the value negative.
inline constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT kAbort = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT kNegativeSeek = static_cast<HRESULT>(0x80070083u);

// The sign bit marks a failure. kAbort, 0x80004004, reads as -2147467260 and fails, while kFalse,
// 1, does not.
inline constexpr bool failed(HRESULT result) {
    return result < 0;
}

// Crosses the interface by pointer, so the layout is fixed: 4 + 2 + 2 + 8 bytes, 16 in all, with
// no padding.
struct Guid {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    friend bool operator==(const Guid&, const Guid&) = default;
};

// Interface ids of the engine: one family, told apart by a group and a member number.
constexpr Guid engineIid(std::uint8_t group, std::uint8_t member) {
    // The group lands in data4[3] and the member in data4[5]. For example, engineIid(6, 0x60)
    // gives 23170F69-40C1-278A-0000-000600600000, the id of IInArchive.
    return Guid{0x23170F69, 0x40C1, 0x278A, {0, 0, 0, group, 0, member, 0, 0}};
}

// A 64-bit time kept as two 32-bit halves; the full value is high shifted left by 32 bits,
// combined with low.
struct FileTime {
    std::uint32_t low;
    std::uint32_t high;
};

// Variant types the core reads or writes.
enum VarType : std::uint16_t {
    // The numbers are part of the binary interface and say which member of PropVariant::Value
    // holds the data, so they must not be renumbered.
    kVtEmpty = 0,
    kVtI2 = 2,
    kVtI4 = 3,
    kVtBstr = 8,
    kVtBool = 11,
    kVtI1 = 16,
    kVtUi1 = 17,
    kVtUi2 = 18,
    kVtUi4 = 19,
    kVtI8 = 20,
    kVtUi8 = 21,
    kVtFileTime = 64,
};

// True has all 16 bits set, so a value read from outside is better compared with 0 than with 1.
inline constexpr std::int16_t kVariantTrue = -1;

// The tag and the three reserved fields take 8 bytes, which puts value at offset 8. The struct has
// no destructor and copies member by member: a string in bstr is not freed with it, and a copy
// shares the same pointer, so exactly one holder may free it.
struct PropVariant {
    std::uint16_t vt = kVtEmpty;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t reserved3 = 0;
    // Read the member that vt stands for and no other: uint64 for kVtUi8, bstr for kVtBstr. With
    // kVtEmpty there is nothing to read.
    union Value {
        std::int16_t boolValue;  // kVariantTrue or 0
        std::int32_t int32;
        std::uint32_t uint32;
        std::int64_t int64;
        std::uint64_t uint64;
        FileTime fileTime;
        BSTR bstr;
        // Stretches the union to the size that the platform's engine expects, even where the other
        // members need less.
        std::byte bytes[platform::kPropVariantValueBytes];
    } value{};
};
// SetProperties takes an array of these, and the engine steps through it by its own idea of the
// size. A mismatch would shift the second element and those after it, so it stops the build
// instead.
static_assert(sizeof(PropVariant) == 8 + platform::kPropVariantValueBytes);

// Item and archive property ids.
enum PropId : PROPID {
    // These ids are passed to the engine as plain numbers; the gaps are deliberate values, so a
    // new entry needs its explicit number.
    kpidPath = 3,
    kpidName = 4,
    kpidIsDir = 6,
    kpidSize = 7,
    kpidAttrib = 9,
    kpidCTime = 10,
    kpidATime = 11,
    kpidMTime = 12,
    kpidEncrypted = 15,
    kpidIsAnti = 21,  // asked when writing: an item that deletes its namesake
    kpidPosixAttrib = 53,
    kpidSymLink = 54,
    kpidIsAltStream = 63,
    kpidHardLink = 90,
};

// Properties of a format handler, read through GetHandlerProperty2.
enum HandlerPropId : PROPID {
    // A number space of its own: 3 is kHandlerAddExtension here but kpidPath in PropId. Both
    // convert silently to PROPID, so the compiler does not notice when they are mixed up.
    kHandlerName = 0,
    kHandlerClassId = 1,
    kHandlerExtension = 2,
    kHandlerAddExtension = 3,
    kHandlerUpdate = 4,
    kHandlerKeepName = 5,
    kHandlerSignature = 6,
    kHandlerMultiSignature = 7,
    kHandlerSignatureOffset = 8,
};

// Reaches the callback in GetStream and PrepareOperation. ExtractCallback opens a file for
// kAskExtract alone, and ignores a bad result for kAskSkip.
enum AskMode : std::int32_t { kAskExtract = 0, kAskTest = 1, kAskSkip = 2 };

// Outcome of one extracted item.
enum OperationResult : std::int32_t {
    // The entries after the first count up from 0, ending with kResultWrongPassword at 9.
    // Inserting or reordering one would change the meaning of the results that follow it.
    kResultOk = 0,
    kResultUnsupportedMethod,
    kResultDataError,
    kResultCrcError,
    kResultUnavailable,
    kResultUnexpectedEnd,
    kResultDataAfterEnd,
    kResultIsNotArchive,
    kResultHeadersError,
    kResultWrongPassword,
};

// Every interface names its id and its parent, which QueryInterface walks.
struct IUnknown {
    // The standard COM id, outside the engineIid family. This interface has no Parent alias,
    // because the walk in detail::implements ends here.
    static constexpr Guid iid{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // Virtual methods are called by their position in the table, here and in the interfaces below.
    // Reordering, inserting or removing one makes the engine call the wrong function. A successful
    // QueryInterface hands out a reference that the receiver must release.
    virtual HRESULT QueryInterface(const Guid& wanted, void** object) noexcept = 0;
    virtual std::uint32_t AddRef() noexcept = 0;
    virtual std::uint32_t Release() noexcept = 0;

  protected:
    // Protected, so that deleting through an interface pointer does not compile; not virtual,
    // because a virtual destructor would take table slots and shift the methods of derived
    // interfaces.
    ~IUnknown() = default;
};

struct ISequentialInStream : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(3, 0x01);
    // A count below size is not yet the end: ArchiveInStream stops at the end of a volume, and the
    // caller has to ask again. Success with a count of 0 for a non-zero size is how it reports the
    // end.
    virtual HRESULT Read(void* data, std::uint32_t size, std::uint32_t* processed) noexcept = 0;

  protected:
    ~ISequentialInStream() = default;
};

struct ISequentialOutStream : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(3, 0x02);
    // ItemOutStream takes the whole block or fails, and accepts a null processed.
    virtual HRESULT Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept = 0;

  protected:
    ~ISequentialOutStream() = default;
};

// Seek receives the origin as a plain integer, so other values can arrive; ArchiveInStream answers
// them with kInvalidArgument.
enum SeekOrigin : std::uint32_t { kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2 };

struct IInStream : ISequentialInStream {
    using Parent = ISequentialInStream;
    static constexpr Guid iid = engineIid(3, 0x03);
    // offset is signed to allow moves backwards from the current position or the end, while
    // position reports the resulting absolute offset.
    virtual HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept = 0;

  protected:
    ~IInStream() = default;
};

struct IOutStream : ISequentialOutStream {
    using Parent = ISequentialOutStream;
    // Parent must name the actual base: QueryInterface follows the alias and not the C++
    // inheritance, so a wrong one would hide the base's id.
    static constexpr Guid iid = engineIid(3, 0x04);
    virtual HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept = 0;
    virtual HRESULT SetSize(std::uint64_t size) noexcept = 0;

  protected:
    ~IOutStream() = default;
};

struct IProgress : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(0, 0x05);
    virtual HRESULT SetTotal(std::uint64_t total) noexcept = 0;
    // The count comes by pointer and may be null, which ExtractCallback treats as nothing to
    // report.
    virtual HRESULT SetCompleted(const std::uint64_t* completed) noexcept = 0;

  protected:
    ~IProgress() = default;
};

struct ICryptoGetTextPassword : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(5, 0x10);
    // The string has to come from the engine's allocator, since it is the engine that receives it;
    // an ordinary wchar_t buffer lacks the length prefix.
    virtual HRESULT CryptoGetTextPassword(BSTR* password) noexcept = 0;

  protected:
    ~ICryptoGetTextPassword() = default;
};

// Asked when writing: whether to encrypt, and with what.
struct ICryptoGetTextPassword2 : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(5, 0x11);
    virtual HRESULT CryptoGetTextPassword2(std::int32_t* defined, BSTR* password) noexcept = 0;

  protected:
    ~ICryptoGetTextPassword2() = default;
};

struct IArchiveOpenCallback : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(6, 0x10);
    // Not derived from IProgress despite the same method names: these take two counts, both by
    // pointer, so one object cannot serve both interfaces with a single override.
    virtual HRESULT SetTotal(const std::uint64_t* files, const std::uint64_t* bytes) noexcept = 0;
    virtual HRESULT SetCompleted(const std::uint64_t* files, const std::uint64_t* bytes) noexcept = 0;

  protected:
    ~IArchiveOpenCallback() = default;
};

// Asked for the other files of an archive that spans several (Info-ZIP's x.z01 ... x.zip).
struct IArchiveOpenVolumeCallback : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(6, 0x30);
    virtual HRESULT GetProperty(PROPID id, PropVariant* value) noexcept = 0;
    // kFalse when there is no such file.
    virtual HRESULT GetStream(const wchar_t* name, IInStream** stream) noexcept = 0;

  protected:
    ~IArchiveOpenVolumeCallback() = default;
};

struct IArchiveExtractCallback : IProgress {
    using Parent = IProgress;
    static constexpr Guid iid = engineIid(6, 0x20);
    // For an item, GetStream comes first and SetOperationResult last, and ExtractCallback keeps
    // the item's state between them. The stream handed out carries a reference for the engine.
    virtual HRESULT GetStream(std::uint32_t index, ISequentialOutStream** stream,
                              std::int32_t askMode) noexcept = 0;
    virtual HRESULT PrepareOperation(std::int32_t askMode) noexcept = 0;
    // result is an OperationResult value about the item's data, whereas the returned HRESULT says
    // whether the extraction goes on.
    virtual HRESULT SetOperationResult(std::int32_t result) noexcept = 0;

  protected:
    ~IArchiveExtractCallback() = default;
};

struct IInArchive : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(6, 0x60);
    virtual HRESULT Open(IInStream* stream, const std::uint64_t* maxCheckStart,
                         IArchiveOpenCallback* callback) noexcept = 0;
    virtual HRESULT Close() noexcept = 0;
    virtual HRESULT GetNumberOfItems(std::uint32_t* count) noexcept = 0;
    virtual HRESULT GetProperty(std::uint32_t index, PROPID id, PropVariant* value) noexcept = 0;
    // indices sorted ascending; count 0xFFFFFFFF with no indices means every item.
    virtual HRESULT Extract(const std::uint32_t* indices, std::uint32_t count, std::int32_t testMode,
                            IArchiveExtractCallback* callback) noexcept = 0;
    virtual HRESULT GetArchiveProperty(PROPID id, PropVariant* value) noexcept = 0;
    virtual HRESULT GetNumberOfProperties(std::uint32_t* count) noexcept = 0;
    virtual HRESULT GetPropertyInfo(std::uint32_t index, BSTR* name, PROPID* id,
                                    std::uint16_t* type) noexcept = 0;
    virtual HRESULT GetNumberOfArchiveProperties(std::uint32_t* count) noexcept = 0;
    virtual HRESULT GetArchivePropertyInfo(std::uint32_t index, BSTR* name, PROPID* id,
                                           std::uint16_t* type) noexcept = 0;

  protected:
    ~IInArchive() = default;
};

// The writing side: asked for each item of the new archive.
struct IArchiveUpdateCallback : IProgress {
    using Parent = IProgress;
    static constexpr Guid iid = engineIid(6, 0x80);
    virtual HRESULT GetUpdateItemInfo(std::uint32_t index, std::int32_t* newData, std::int32_t* newProperties,
                                      std::uint32_t* indexInArchive) noexcept = 0;
    virtual HRESULT GetProperty(std::uint32_t index, PROPID id, PropVariant* value) noexcept = 0;
    virtual HRESULT GetStream(std::uint32_t index, ISequentialInStream** stream) noexcept = 0;
    virtual HRESULT SetOperationResult(std::int32_t result) noexcept = 0;

  protected:
    ~IArchiveUpdateCallback() = default;
};

// Adds the volumes of a split archive to the writing side.
struct IArchiveUpdateCallback2 : IArchiveUpdateCallback {
    using Parent = IArchiveUpdateCallback;
    // An object built on this interface answers to the whole chain: 0x82 here, 0x80 of
    // IArchiveUpdateCallback, then IProgress and IUnknown.
    static constexpr Guid iid = engineIid(6, 0x82);
    virtual HRESULT GetVolumeSize(std::uint32_t index, std::uint64_t* size) noexcept = 0;
    virtual HRESULT GetVolumeStream(std::uint32_t index, ISequentialOutStream** stream) noexcept = 0;

  protected:
    ~IArchiveUpdateCallback2() = default;
};

struct IOutArchive : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(6, 0xA0);
    // The callback is passed as the base interface, so the volume methods of
    // IArchiveUpdateCallback2 are reached by querying for its id.
    virtual HRESULT UpdateItems(ISequentialOutStream* stream, std::uint32_t count,
                                IArchiveUpdateCallback* callback) noexcept = 0;
    virtual HRESULT GetFileTimeType(std::uint32_t* type) noexcept = 0;

  protected:
    ~IOutArchive() = default;
};

// Writer options ("x" level, "he" header encryption ...), all in one call: each call resets the rest.
struct ISetProperties : IUnknown {
    using Parent = IUnknown;
    static constexpr Guid iid = engineIid(6, 0x03);
    // names and values are parallel arrays of count entries: values[i] belongs to names[i].
    virtual HRESULT SetProperties(const wchar_t* const* names, const PropVariant* values,
                                  std::uint32_t count) noexcept = 0;

  protected:
    ~ISetProperties() = default;
};

// The engine's exported functions.
using CreateObjectFn = HRESULT (*)(const Guid* classId, const Guid* iid, void** object);
using GetNumberOfFormatsFn = HRESULT (*)(std::uint32_t* count);
using GetHandlerProperty2Fn = HRESULT (*)(std::uint32_t format, PROPID id, PropVariant* value);
using SysAllocStringFn = BSTR (*)(const wchar_t* text);
using SysFreeStringFn = void (*)(BSTR text);
using SysStringByteLenFn = std::uint32_t (*)(BSTR text);

}  // namespace kiv::engine
