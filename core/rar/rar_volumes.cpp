#include "rar/rar_volumes.h"

#include <cctype>
#include <optional>
#include <string>

#include "common/link_status.h"
#include "common/paths.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A volume number: one to nine digits, so that it always fits the count.
bool isDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string padded(unsigned long long n, std::size_t width) {
    std::string digits = std::to_string(n);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

// Names the volume after `name`, or nothing when the naming has no next one.
using NextName = std::optional<std::string> (*)(const std::string& name);

// "x.partN.rar" -> "x.part(N+1).rar".
std::optional<std::string> nextPartName(const std::string& name) {
    const std::size_t dot = name.size() - 4;  // ".rar"
    const std::size_t part = name.rfind(".part", dot);
    const std::string_view digits = std::string_view(name).substr(part + 5, dot - part - 5);
    const std::string next = padded(std::stoull(std::string(digits)) + 1, digits.size());
    return name.substr(0, part + 5) + next + name.substr(dot);
}

// "x.rar" -> "x.r00"; "x.r07" -> "x.r08"; "x.r99" -> "x.s00"; "x.z99" ends the naming.
std::optional<std::string> nextOldStyleName(const std::string& name) {
    const std::size_t dot = name.size() - 4;
    const std::string extension = name.substr(dot + 1);
    if (equalsIgnoringCase(extension, "rar")) {
        return name.substr(0, dot + 2) + "00";
    }
    const int number = std::stoi(extension.substr(1));
    if (number < 99) {
        return name.substr(0, dot + 2) + padded(number + 1, 2);
    }
    if (extension[0] == 'z' || extension[0] == 'Z') {
        return std::nullopt;
    }
    return name.substr(0, dot + 1) + static_cast<char>(extension[0] + 1) + "00";
}

// The two namings of volume sets, each with how its first volume is called.
struct Naming {
    NextName next;
    std::string (*first)(const std::string& name);
};

// "x.partN.rar" -> "x.part1.rar", as many digits.
std::string firstPartName(const std::string& name) {
    const std::size_t dot = name.size() - 4;
    const std::size_t part = name.rfind(".part", dot);
    return name.substr(0, part + 5) + padded(1, dot - part - 5) + name.substr(dot);
}

// "x.r07" -> "x.rar".
std::string firstOldStyleName(const std::string& name) {
    return name.substr(0, name.size() - 3) + "rar";
}

std::optional<Naming> namingOf(const std::string& name) {
    if (name.size() < 5 || name[name.size() - 4] != '.') {
        return std::nullopt;
    }
    const std::size_t dot = name.size() - 4;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    if (equalsIgnoringCase(extension, "rar")) {
        const std::size_t part = name.rfind(".part", dot);
        if (part != std::string::npos && isDigits(std::string_view(name).substr(part + 5, dot - part - 5))) {
            return Naming{nextPartName, firstPartName};
        }
        return Naming{nextOldStyleName, firstOldStyleName};
    }
    if (std::isalpha(static_cast<unsigned char>(extension[0])) && isDigits(extension.substr(1))) {
        return Naming{nextOldStyleName, firstOldStyleName};
    }
    return std::nullopt;
}

bool isVolumeFile(const fs::path& path) {
    std::error_code error;
    return linkStatus(path, error) == fs::file_type::regular;
}

}  // namespace

std::vector<fs::path> rarVolumeSet(const fs::path& opened) {
    const std::string openedName = toUtf8Generic(opened.filename());
    const std::optional<Naming> naming = namingOf(openedName);
    if (!naming) {
        return {opened};
    }
    std::string firstName = naming->first(openedName);
    fs::path first = opened.parent_path() / pathFromUtf8(firstName);
    if (firstName == openedName || !isVolumeFile(first)) {
        first = opened;
        firstName = openedName;
    }
    std::vector<fs::path> volumes{first};
    for (std::optional<std::string> name = naming->next(firstName); name; name = naming->next(*name)) {
        fs::path volume = first.parent_path() / pathFromUtf8(*name);
        if (!isVolumeFile(volume)) {
            break;
        }
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

}  // namespace kiv
