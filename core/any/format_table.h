// One row per archive kind: how a file of that kind is recognised, what the kind is called, and the
// functions that read, write and change its archives, null where the kind cannot do that. Detection,
// the uniform reader, creation and editing look the kind up here instead of asking which it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "any/added_input.h"
#include "any/backend.h"
#include "any/create.h"
#include "any/format.h"
#include "common/progress.h"

namespace kiv::any {

// Bytes that mark a kind. At offset 0 they are compared with the first bytes of the file, of which
// at least `needed` must have been read; further in, exactly the marker's bytes must be there.
struct Magic {
    std::uint64_t offset;
    std::string_view bytes;
    std::size_t needed;
};

// Recognises a kind by the file's end (the stream's position and state left anywhere).
using EndFn = bool (*)(std::istream& in);

// Opens and lists the archive (threads: used by kinds that read with a worker pool; 0 = all cores).
using OpenFn = std::unique_ptr<Backend> (*)(const std::filesystem::path& archive, std::string password,
                                            std::uint32_t threads);
using CreateFn = CreateResult (*)(const std::filesystem::path& output,
                                  const std::vector<std::filesystem::path>& inputs,
                                  const CreateOptions& options, const ProgressFn& progress);

// The four changes of an archive in place; names have been checked by the caller.
struct Editing {
    // Each input under its name; folder ('/'-separated, empty = root) is where they go.
    void (*addFiles)(const std::filesystem::path& archive, const std::string& password,
                     const std::vector<AddedInput>& inputs, const std::string& folder,
                     const ProgressFn& progress);
    void (*removeEntries)(const std::filesystem::path& archive, const std::string& password,
                          const std::vector<std::string>& names, const ProgressFn& progress);
    void (*renameEntry)(const std::filesystem::path& archive, const std::string& password,
                        const std::string& oldName, const std::string& newName, const ProgressFn& progress);
    void (*makeDir)(const std::filesystem::path& archive, const std::string& password,
                    const std::string& name, const ProgressFn& progress);
};

struct FormatRow {
    Format kind;
    const char* name;              // formatName
    std::span<const Magic> magic;  // any one of them marks the kind; empty: never detected
    EndFn end;                     // marks the kind when no kind's magic does; null: none
    const char* extension;         // of new archives of this kind, lower case; null: none are made
    OpenFn open;                   // null: nothing reads it
    CreateFn create;               // null: none are made
    const Editing* editing;        // null: cannot be changed in place
};

// Every kind in the order of its value, Unknown last.
std::span<const FormatRow> formatRows();

// The row of a kind; values outside the table get Unknown's row.
const FormatRow& formatRow(Format kind);

}  // namespace kiv::any
