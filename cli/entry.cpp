// The program's entry point: wide arguments on Windows; elsewhere the UTF-8 arguments are widened
// first, so that every platform parses the same wide command line.
#include <string>
#include <vector>

#include "kiv_main.h"

#ifdef _WIN32

int wmain(int argc, wchar_t* argv[]) {
    return kiv::cli::kivMain(argc, argv);
}

#else

#include "common/utf8.h"

namespace {

// Lenient: bytes that are not UTF-8 become U+FFFD instead of ending the run.
std::wstring widen(const std::string& text) {
    try {
        return kiv::utf8ToWide(text);
    } catch (const std::exception&) {
        std::wstring out;
        for (unsigned char c : text) {
            out += c < 0x80 ? static_cast<wchar_t>(c) : L'\uFFFD';
        }
        return out;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::wstring> words;
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        words.push_back(widen(argv[i]));
    }
    std::vector<wchar_t*> pointers;
    for (auto& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return kiv::cli::kivMain(argc, pointers.data());
}

#endif
