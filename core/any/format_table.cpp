/*
 * Holds the constant table that ties each archive kind to its marker bytes, name, end check and
 * functions. formatRows hands out the whole table for detection to scan, while formatRow indexes
 * it directly by the kind's value. That index is right only while row i holds the kind of value i,
 * which a static_assert checks at compile time.
 */
#include "any/format_table.h"

#include <iterator>

#include "any/engine_create.h"
#include "any/engine_edit.h"
#include "any/kiv_create.h"
#include "any/kiv_edit.h"
#include "common/split_zip.h"

namespace kiv::any {
namespace {

using namespace std::string_view_literals;

// Needs as many bytes as the marker has, so a two-byte file can match gzip. A marker may have at
// most eight bytes, because detectFormat compares it with a head buffer of that size.
constexpr Magic start(std::string_view bytes) {
    return {0, bytes, bytes.size()};
}

// The offset must not be 0, or detectFormat treats the marker as a leading one. Further in, needed
// is not consulted: "ustar" at 257 takes bytes 257 to 261, so a file under 262 bytes cannot match.
constexpr Magic at(std::uint64_t offset, std::string_view bytes) {
    return {offset, bytes, bytes.size()};
}

constexpr Magic kKivMagic[] = {start("KIV\x01"sv)};
// 'P' 'K' and a third byte 3, 5 or 7; the fourth must be there but is not looked at.
constexpr Magic kZipMagic[] = {{0, "PK\x03"sv, 4}, {0, "PK\x05"sv, 4}, {0, "PK\x07"sv, 4}};
constexpr Magic kSevenZipMagic[] = {start("7z\xBC\xAF\x27\x1C"sv)};
constexpr Magic kRarMagic[] = {start("Rar!\x1A\x07"sv)};
constexpr Magic kTarMagic[] = {at(257, "ustar"sv)};
constexpr Magic kGzipMagic[] = {start("\x1F\x8B"sv)};
constexpr Magic kBzip2Magic[] = {start("BZh"sv)};
// The literal is split because a hex escape takes every hex digit that follows; unsplit, the 7
// would join \xFD.
constexpr Magic kXzMagic[] = {
    start("\xFD"
          "7zXZ\x00"sv)};
constexpr Magic kIsoMagic[] = {at(32769, "CD001"sv)};
constexpr Magic kCabMagic[] = {start("MSCF"sv)};
// The sv suffix keeps the zero bytes: the view has eight bytes, where one made from a plain char
// pointer would stop after the five of "MSWIM".
constexpr Magic kWimMagic[] = {start("MSWIM\x00\x00\x00"sv)};
constexpr Magic kAlzMagic[] = {start("ALZ\x01"sv)};

// A .kiv archive cannot be changed in place: it is extracted, changed and written anew.
constexpr Editing kKivEditing{addFilesToKiv, removeFromKiv, renameInKiv, makeDirInKiv};

// zip and 7z are changed by the engine's editor, each in its own update format.
template <engine::Format format>
constexpr Editing kEngineEditing{EngineEditing<format>::addFiles, EngineEditing<format>::removeEntries,
                                 EngineEditing<format>::renameEntry, EngineEditing<format>::makeDir};
constexpr const Editing* kZipEditing = &kEngineEditing<engine::Format::Zip>;
constexpr const Editing* k7zEditing = &kEngineEditing<engine::Format::SevenZip>;

// clang-format off
constexpr FormatRow kRows[] = {
    // kind             name       magic           end                      new     open               create          editing
    {Format::Kiv,      "kiv",     kKivMagic,      nullptr,                 ".kiv", openKivBackend,    createKiv,      &kKivEditing},
    {Format::Zip,      "zip",     kZipMagic,      endsLaterPartOfSplitZip, ".zip", openEngineBackend, createZip,      kZipEditing},
    {Format::SevenZip, "7z",      kSevenZipMagic, nullptr,                 ".7z",  openEngineBackend, createSevenZip, k7zEditing},
    {Format::Rar,      "rar",     kRarMagic,      nullptr,                 nullptr, openRarBackend,    nullptr,       nullptr},
    {Format::Tar,      "tar",     kTarMagic,      nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Gzip,     "gzip",    kGzipMagic,     nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Bzip2,    "bzip2",   kBzip2Magic,    nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Xz,       "xz",      kXzMagic,       nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Iso,      "iso",     kIsoMagic,      nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Cab,      "cab",     kCabMagic,      nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Wim,      "wim",     kWimMagic,      nullptr,                 nullptr, openEngineBackend, nullptr,       nullptr},
    {Format::Alz,      "alz",     kAlzMagic,      nullptr,                 nullptr, openAlzBackend,    nullptr,       nullptr},
    {Format::Unknown,  "unknown", {},             nullptr,                 nullptr, nullptr,           nullptr,       nullptr},
};
// clang-format on

// formatRow looks a kind up by its value.
constexpr bool inValueOrder() {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (static_cast<std::size_t>(kRows[i].kind) != i) {
            return false;
        }
    }
    // Catches a table cut short, which the loop alone would accept: without the last row, rows 0
    // to 11 still match their values, but the table would end with Alz.
    return std::end(kRows)[-1].kind == Format::Unknown;
}
static_assert(inValueOrder(), "one row per kind in the order of its value, Unknown last");

}  // namespace

std::span<const FormatRow> formatRows() {
    return kRows;
}

const FormatRow& formatRow(Format kind) {
    // The unsigned cast lets one comparison cover negative values too: -1 becomes 4294967295,
    // fails the bound and gets the last row, Unknown.
    const auto value = static_cast<std::uint32_t>(kind);
    return value < std::size(kRows) ? kRows[value] : std::end(kRows)[-1];
}

}  // namespace kiv::any
