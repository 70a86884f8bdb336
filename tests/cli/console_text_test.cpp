// How printed text reaches a console and a redirected stream.
#include "console_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace kiv::cli {
namespace {

constexpr const char* kKorean = "자료/한글 이름.txt  😀";

TEST(ConsoleText, ARedirectedStreamGetsTheUtf8BytesAsTheyAre) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeText(file, kKorean);
    writeText(file, "");
    std::rewind(file);
    char buffer[128] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, read), kKorean);
}

#ifdef _WIN32

// A console of the test's own, with a C stream on its screen as kiv's standard output has, so that
// the test can read back what the screen shows.
class OwnConsole {
  public:
    OwnConsole() {
        FreeConsole();
        if (AllocConsole() == 0) {
            throw std::runtime_error("no console: " + std::to_string(GetLastError()));
        }
        screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
        stream_ = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen_), _O_TEXT), "w");
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        if (stream_ == nullptr || GetConsoleScreenBufferInfo(screen_, &screen) == 0) {
            // Wine gives a program a console screen only where it has a display.
            throw std::runtime_error("no console screen: " + std::to_string(GetLastError()));
        }
    }
    ~OwnConsole() {
        std::fclose(stream_);  // closes the screen's handle too
        FreeConsole();
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    std::FILE* stream() const { return stream_; }

    // The characters of one row of the screen, blanks at its end left out.
    std::wstring row(short y) const {
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        GetConsoleScreenBufferInfo(screen_, &screen);
        std::wstring text(static_cast<std::size_t>(screen.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), COORD{0, y},
                                    &read);
        text.resize(read);
        text.erase(text.find_last_not_of(L' ') + 1);
        return text;
    }

  private:
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    std::FILE* stream_ = nullptr;
};

// Wine's console and Windows' own show UTF-8 bytes garbled, whatever the code page says.
TEST(ConsoleText, AConsoleShowsKoreanTextAsItIs) {
    OwnConsole console;
    useUtf8Console();
    std::fputs("first ", console.stream());  // what the stream holds comes out first
    writeText(console.stream(), std::string(kKorean) + "\n");
    writeText(console.stream(), "둘째 줄\n");
    std::fflush(console.stream());
    EXPECT_EQ(console.row(0), L"first 자료/한글 이름.txt  \U0001F600");
    EXPECT_EQ(console.row(1), L"둘째 줄");
}

#endif

}  // namespace
}  // namespace kiv::cli
