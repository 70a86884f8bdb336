/*
 * Turns the argument list into a StartupCommand by testing it against a fixed option table. The
 * first row whose name and length fit sets the mode and picks the operands. When no row fits, the
 * default Window mode stays and the rest of the list decides between the association dialog and an
 * archive.
 */
#include "startup/command_line.h"

#include <array>

#include "associations/associations.h"
#include "common/shell_contract.h"

namespace kivrel {

namespace {

// minimumLength counts the program name too: 3 means the option plus at least one operand, 2 the
// option alone.
struct Option {
    const char* name;
    StartupMode mode;
    qsizetype minimumLength;
    bool allOperands;  // else only element 2
};

// Tested in this order; the first that matches decides.
constexpr std::array<Option, 8> kOptions{{
    {"--export-icon", StartupMode::ExportIcon, 3, false},
    {kiv::shell_contract::kExtractHereOption, StartupMode::ExtractHere, 3, true},
    {kiv::shell_contract::kExtractToFolderOption, StartupMode::ExtractToFolder, 3, true},
    {kiv::shell_contract::kQuickKivOption, StartupMode::QuickKiv, 3, true},
    {kiv::shell_contract::kQuickZipOption, StartupMode::QuickZip, 3, true},
    {kiv::shell_contract::kCompressOption, StartupMode::Compress, 3, true},
    {"--register-assoc", StartupMode::RegisterAssociations, 3, false},
    {"--unregister-assoc", StartupMode::UnregisterAssociations, 2, false},
}};

// Empty parts are dropped, so "a,,b" gives two extensions.
QStringList extensionList(const QString& operand) {
    if (operand == QLatin1String("all"))
        return associableExtensions();
    return operand.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

}  // namespace

StartupCommand parseStartupCommand(const QStringList& arguments) {
    StartupCommand command;
    for (const Option& option : kOptions) {
        // The length is tested first, which keeps arguments[1] within the list.
        if (arguments.size() < option.minimumLength || arguments[1] != QLatin1String(option.name))
            continue;
        command.mode = option.mode;
        if (option.mode == StartupMode::RegisterAssociations)
            command.operands = extensionList(arguments[2]);
        else if (option.minimumLength > 2)
            command.operands = option.allOperands ? arguments.mid(2) : arguments.mid(2, 1);
        return command;
    }
    command.associationDialog = arguments.contains(QStringLiteral("--assoc-dialog"));
    // The dialog flag wins over an archive named beside it.
    if (!command.associationDialog && arguments.size() >= 2)
        command.operands = arguments.mid(1, 1);
    return command;
}

}  // namespace kivrel
