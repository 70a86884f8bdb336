/*
 * Picks the format row that matches the output's extension and hands the whole job to that row's
 * create function.
 */
#include "any/create.h"

#include <cctype>

#include "any/format_table.h"
#include "common/errors.h"
#include "common/paths.h"

namespace kiv::any {

namespace {

// The kind of archive to write, from the output's extension in any letter case.
const FormatRow& targetFormat(const std::filesystem::path& output) {
    std::string extension = toUtf8Generic(output.filename().extension());
    for (char& c : extension) {
        // The unsigned cast matters: tolower is undefined for negative values, which non-ASCII
        // bytes can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const FormatRow& row : formatRows()) {
        // Rows without an extension cannot be chosen. "Backup.ZIP" is compared as ".zip".
        if (row.extension != nullptr && extension == row.extension) {
            return row;
        }
    }
    throw KivError("unsupported target format (use .kiv / .zip / .7z): " + toUtf8Generic(output));
}

}  // namespace

CreateResult create(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                    const CreateOptions& options, const ProgressFn& progress) {
    return targetFormat(output).create(output, inputs, options, progress);
}

}  // namespace kiv::any
