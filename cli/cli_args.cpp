/*
 * Turns the program's arguments into one Cli record by means of a table that pairs each option
 * text with a setter. parseArgs takes the first argument as the command, then walks the rest: a
 * table match runs its setter, another argument with a leading dash is an error, and the remainder
 * are targets. Values kept as UTF-8 go through toUtf8, while paths and targets keep their wide
 * form until they are converted to a path. A new option needs a field in Cli and a row in the
 * table; the loop stays as it is.
 */
#include "cli_args.h"

#include <functional>

#include "common/errors.h"
#include "common/utf8.h"
#include "numbers.h"
#include "platform.h"

namespace kiv::cli {

std::string toUtf8(const std::wstring& text) {
    std::string out;
    const std::size_t end = text.find(L'\0');
    const std::size_t length = end == std::wstring::npos ? text.size() : end;
    for (std::size_t i = 0; i < length; ++i) {
        auto cp = static_cast<char32_t>(text[i]);
        // Only a two-byte wchar_t holds UTF-16, where a code point above U+FFFF takes two units.
        // With four bytes each unit already is a whole code point.
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600. The extra step of i then skips the low half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                ++i;
            }
        }
        // A surrogate still present here had no partner. The upper bound matters only for a
        // four-byte wchar_t, since a pair reaches at most 0x10FFFF.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

namespace {

using Setter = std::function<void(Cli&, const std::wstring&)>;

// One row of the option table. When takesValue is false the next argument is not consumed and the
// setter receives an empty string.
struct Option {
    const wchar_t* text;
    bool takesValue;
    Setter set;
};

// In the order in which an argument is compared with them.
const Option kOptions[] = {
    {L"-p", true, [](Cli& c, const std::wstring& v) { c.password = toUtf8(v); }},
    {L"--hide", false, [](Cli& c, const std::wstring&) { c.hide = true; }},
    {L"-m", true, [](Cli& c, const std::wstring& v) { c.mode = toUtf8(v); }},
    {L"-l", true, [](Cli& c, const std::wstring& v) { c.level = wcstol32(v); }},
    {L"-v", true, [](Cli& c, const std::wstring& v) { c.volumeMB = wcstoull64(v); }},
    {L"-t", true, [](Cli& c, const std::wstring& v) { c.threads = wcstoul32(v); }},
    {L"-o", true, [](Cli& c, const std::wstring& v) { c.outDir = pathFromWide(v); }},
    {L"--name", true, [](Cli& c, const std::wstring& v) { c.name = toUtf8(v); }},
    {L"--ver", true, [](Cli& c, const std::wstring& v) { c.version = toUtf8(v); }},
    {L"--dir", true, [](Cli& c, const std::wstring& v) { c.dir = toUtf8(v); }},
    {L"--run", true, [](Cli& c, const std::wstring& v) { c.run = toUtf8(v); }},
    {L"--shortcut", true, [](Cli& c, const std::wstring& v) { c.shortcut = toUtf8(v); }},
    {L"--setup", true, [](Cli& c, const std::wstring& v) { c.setup = toUtf8(v); }},
    {L"--setup-label", true, [](Cli& c, const std::wstring& v) { c.setupLabel = toUtf8(v); }},
    {L"--stub", true, [](Cli& c, const std::wstring& v) { c.stub = pathFromWide(v); }},
    {L"--no-choose-dir", false, [](Cli& c, const std::wstring&) { c.noChooseDir = true; }},
    {L"--url", true, [](Cli& c, const std::wstring& v) { c.url = toUtf8(v); }},
    {L"--sha256", true, [](Cli& c, const std::wstring& v) { c.sha256 = toUtf8(v); }},
    {L"--hash-of", true, [](Cli& c, const std::wstring& v) { c.hashOf = pathFromWide(v); }},
    {L"--bg", true, [](Cli& c, const std::wstring& v) { c.bg = v; }},
    {L"--bg-interval", true, [](Cli& c, const std::wstring& v) { c.bgInterval = wcstol32(v); }},
    {L"--bgvideo", true, [](Cli& c, const std::wstring& v) { c.bgVideo = pathFromWide(v); }},
    {L"--license", true, [](Cli& c, const std::wstring& v) { c.license = pathFromWide(v); }},
};

}  // namespace

// Writes straight into cli, so when it throws, the options before the faulty one are already set.
// The command word is stored without being checked here.
bool parseArgs(int argc, wchar_t* argv[], Cli& cli) {
    if (argc < 2) {
        return false;
    }
    cli.command = toUtf8(argv[1]);
    int i = 2;
    // Captures i by reference and moves it onto the value, so the loop does not read that argument
    // again. The value may itself begin with a dash, which lets "-l -1" set the level to -1.
    const auto requireValue = [&](const std::wstring& option) -> std::wstring {
        if (i + 1 >= argc) {
            throw KivError("옵션 값이 없습니다: " + toUtf8(option));
        }
        ++i;
        return argv[i];
    };
    for (; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const Option* match = nullptr;
        for (const Option& option : kOptions) {
            // The whole argument must match, so "-p" and its value have to be two separate
            // arguments.
            if (argument == option.text) {
                match = &option;
                break;
            }
        }
        if (match != nullptr) {
            // Setters overwrite, so the last of several equal options wins.
            match->set(cli, match->takesValue ? requireValue(argument) : std::wstring());
        } else if (!argument.empty() && argument[0] == L'-') {
            throw KivError("알 수 없는 옵션: " + toUtf8(argument));
        } else {
            // Targets keep their order and may stand between options; the commands rely on their
            // positions. An empty argument also lands here.
            cli.targets.push_back(argument);
        }
    }
    return true;
}

}  // namespace kiv::cli
