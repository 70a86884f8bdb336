// The installer window's painting, read back from the screen: the hexagon pattern's gradient and
// outlines, pictures scaled to cover the header, the slideshow, undecodable pictures, the panel, the
// amber divider, the title with its shadow and the video's fall-back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

#include "installer_fixture.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Installer = RunningInstaller;
using namespace std::chrono_literals;

constexpr int kWidth = 680;
constexpr int kHeader = 250;  // without a licence
constexpr int kHeight = 400;

constexpr Rgb kRed{220, 30, 30};
constexpr Rgb kGreen{30, 200, 40};
constexpr Rgb kBlue{30, 40, 210};
constexpr Rgb kYellow{230, 220, 20};
constexpr Rgb kGrey{128, 128, 128};

bool similar(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

int brightness(Rgb c) {
    return c.r + c.g + c.b;
}

// The header's gradient at pixel row y: from (74, 55, 13) at the top to (138, 102, 20) at the bottom.
Rgb gradientAt(int y) {
    const double t = (y + 0.5) / kHeader;
    return {static_cast<int>(std::lround(74 + 64 * t)), static_cast<int>(std::lround(55 + 47 * t)),
            static_cast<int>(std::lround(13 + 7 * t))};
}

class WindowPainting : public InstallerWindowTest {
  protected:
    SfxBuildOptions options() {
        SfxBuildOptions o;
        o.archive = makeArchive({{"readme.txt", Bytes{'h', 'i'}}});
        o.name = "Demo";
        o.dir = (dir / "installed").string();
        return o;
    }

    std::vector<fs::path> pictures(const std::vector<std::pair<std::string, Bytes>>& files) {
        std::vector<fs::path> paths;
        for (const auto& [name, bytes] : files) {
            paths.push_back(asset(name, bytes));
        }
        return paths;
    }
};

// Four vertical bands (red, green, blue, yellow) or, turned, four horizontal ones.
Bytes bandPicture(int width, int height, bool across) {
    static thread_local bool horizontal;
    horizontal = across;
    static thread_local int tall;
    tall = height;
    return bmpPicture(width, height, [](int x, int y, int w) {
        const int band = horizontal ? y * 4 / tall : x * 4 / w;
        const Rgb colours[] = {kRed, kGreen, kBlue, kYellow};
        return colours[band];
    });
}

TEST_F(WindowPainting, HexagonPatternShowsTheGradientUnderFaintOutlines) {
    Installer installer(build(options()), environment());
    const std::vector<Rgb> picture = installer.capture();
    const auto at = [&](int x, int y) { return installer.pixel(picture, x, y); };

    int checkedEdges = 0;
    for (int row = 1; row <= 6; ++row) {
        const double centreY = -26.0 + 39.0 * row;
        const double firstX = -45.0333208 + (row % 2 == 1 ? 22.5166604 : 0.0);
        for (double centreX = firstX; centreX < kWidth - 30; centreX += 45.0333208) {
            if (centreX < 260 && centreY > 180) {
                continue;  // the title lies there
            }
            if (centreX < 10) {
                continue;
            }
            const int cx = static_cast<int>(std::lround(centreX));
            const int cy = static_cast<int>(std::lround(centreY));
            const Rgb inside = at(cx, cy);
            EXPECT_TRUE(similar(inside, gradientAt(cy), 4))
                << "centre " << cx << "," << cy << " " << show(inside) << " expected "
                << show(gradientAt(cy));
            // The vertical edge on the right of the hexagon, half a column away: a faint white line,
            // drawn once for each of the two neighbours that share it.
            const int edge = static_cast<int>(std::floor(centreX + 22.5166604));
            int brightest = 0;
            for (int x = edge - 1; x <= edge + 1; ++x) {
                brightest = std::max(brightest, brightness(at(x, cy)));
            }
            EXPECT_GE(brightest - brightness(inside), 20) << "edge at " << edge << "," << cy;
            EXPECT_LE(brightest - brightness(inside), 140) << "edge at " << edge << "," << cy;
            ++checkedEdges;
        }
    }
    EXPECT_GT(checkedEdges, 50);
    EXPECT_LT(brightness(at(400, 13)), brightness(at(400, 208)));  // darker at the top
}

TEST_F(WindowPainting, PanelAndAmberDividerBelowTheHeader) {
    Installer installer(build(options()), environment());
    const std::vector<Rgb> picture = installer.capture();
    const auto at = [&](int x, int y) { return installer.pixel(picture, x, y); };
    const Rgb panel{255, 253, 248};
    const Rgb amber{245, 184, 0};
    const std::pair<int, int> panelSpots[] = {
        {5, kHeader + 4}, {5, kHeight - 3}, {675, kHeader + 100}, {300, kHeader + 80}, {620, kHeader + 60}};
    for (const auto& [x, y] : panelSpots) {
        EXPECT_TRUE(similar(at(x, y), panel, 2)) << x << "," << y << " " << show(at(x, y));
    }
    for (const int x : {0, 10, 340, 679}) {
        EXPECT_TRUE(similar(at(x, kHeader - 1), amber, 6)) << x << " " << show(at(x, kHeader - 1));
        EXPECT_TRUE(similar(at(x, kHeader), amber, 6)) << x << " " << show(at(x, kHeader));
        EXPECT_TRUE(similar(at(x, kHeader + 1), panel, 6)) << x << " " << show(at(x, kHeader + 1));
    }
}

// The labels, check boxes, status line and a read-only folder box stand on the panel's colour; the
// licence text on white.
TEST_F(WindowPainting, ControlsTakeThePanelColourAndTheLicenceWhite) {
    SfxBuildOptions o = options();
    o.license = asset("licence.txt", std::string("terms"));
    o.chooseDir = false;
    o.shortcut = "readme.txt";
    Installer installer(build(o), environment());
    const std::vector<Rgb> picture = installer.capture();
    const auto at = [&](int x, int y) { return installer.pixel(picture, x, y); };
    const Rgb panel{255, 253, 248};
    constexpr int header = 320;
    const struct {
        const char* what;
        int x;
        int y;
        Rgb colour;
    } spots[] = {
        {"licence text", 400, 200, {255, 255, 255}},    {"licence text", 600, 40, {255, 255, 255}},
        {"folder label", 88, header + 20, panel},       {"read-only folder box", 540, header + 25, panel},
        {"licence check box", 310, header + 56, panel}, {"shortcut check box", 310, header + 80, panel},
        {"status line", 510, 470 - 24, panel},
    };
    for (const auto& spot : spots) {
        EXPECT_TRUE(similar(at(spot.x, spot.y), spot.colour, 2))
            << spot.what << " at " << spot.x << "," << spot.y << ": " << show(at(spot.x, spot.y));
    }
}

TEST_F(WindowPainting, TitleInWhiteOverItsShadow) {
    SfxBuildOptions o = options();
    o.version = "2.5";
    o.backgrounds = pictures({{"grey.bmp", solidPicture(kGrey)}});
    Installer installer(build(o), environment());
    const std::vector<Rgb> picture = installer.capture();
    int white = 0;
    int shadow = 0;
    int shadowBelowRightOfWhite = 0;
    for (int y = kHeader - 56; y < kHeader - 8; ++y) {
        for (int x = 18; x < 400; ++x) {
            const Rgb c = installer.pixel(picture, x, y);
            if (similar(c, {255, 255, 255}, 4)) {
                ++white;
            }
            // Black at alpha 120 over the grey picture.
            if (similar(c, {68, 68, 68}, 6)) {
                ++shadow;
                if (similar(installer.pixel(picture, x - 2, y - 2), {255, 255, 255}, 30)) {
                    ++shadowBelowRightOfWhite;
                }
            }
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(shadow, 20);
    EXPECT_GT(shadowBelowRightOfWhite, 10);
    // Nothing else is drawn over the picture: above the title and right of it, the grey stays.
    for (const auto& [x, y] : {std::pair{30, 100}, {450, kHeader - 30}, {640, 20}}) {
        EXPECT_TRUE(similar(installer.pixel(picture, x, y), kGrey, 2)) << x << "," << y;
    }
}

struct CoverCase {
    const char* label;
    int width;
    int height;
    bool horizontalBands;
};

class PictureCover : public WindowPainting, public testing::WithParamInterface<CoverCase> {};

// The colour that the header shows at (x, y) for a picture of four bands scaled by the larger of the
// two ratios and centred; nothing where scaling blends two bands or the picture's edge.
std::optional<Rgb> coveredColour(const CoverCase& c, int x, int y) {
    const double scale =
        std::max(static_cast<double>(kHeader) / c.height, static_cast<double>(kWidth) / c.width);
    const double left = (kWidth - scale * c.width) / 2;
    const double top = (kHeader - scale * c.height) / 2;
    const double u = (x + 0.5 - left) / scale;
    const double v = (y + 0.5 - top) / scale;
    if (u < 1 || v < 1 || u > c.width - 1 || v > c.height - 1) {
        return std::nullopt;  // scaling fades the picture's outermost pixels
    }
    const double along = c.horizontalBands ? v : u;
    const double length = c.horizontalBands ? c.height : c.width;
    const double bandLength = length / 4;
    const double fromBoundary = std::abs(along - std::round(along / bandLength) * bandLength) * scale;
    if (fromBoundary < scale + 2) {
        return std::nullopt;
    }
    const Rgb colours[] = {kRed, kGreen, kBlue, kYellow};
    return colours[static_cast<int>(along / bandLength)];
}

// Pictures of other proportions than the header's are scaled until they cover it and centred, so the
// overflow is cut equally from both sides.
TEST_P(PictureCover, ScalesToCoverAndCentres) {
    const CoverCase& c = GetParam();
    SfxBuildOptions o = options();
    o.name = " ";
    o.backgrounds = pictures({{"bands.bmp", bandPicture(c.width, c.height, c.horizontalBands)}});
    Installer installer(build(o), environment());
    const std::vector<Rgb> picture = installer.capture();
    std::set<int> bandsSeen;
    for (int y = 1; y < kHeader - 2; y += 3) {
        for (int x = 1; x < kWidth - 1; x += 3) {
            const std::optional<Rgb> expected = coveredColour(c, x, y);
            if (!expected) {
                continue;
            }
            const Rgb seen = installer.pixel(picture, x, y);
            ASSERT_TRUE(similar(seen, *expected, 12))
                << x << "," << y << " " << show(seen) << " expected " << show(*expected);
            bandsSeen.insert(expected->r * 65536 + expected->g * 256 + expected->b);
        }
    }
    EXPECT_GE(bandsSeen.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PictureCover,
                         testing::Values(CoverCase{"twice_as_wide", 136, 25, false},
                                         CoverCase{"twice_as_tall", 68, 50, true},
                                         CoverCase{"same_shape", 68, 25, false},
                                         CoverCase{"small_odd_shape", 34, 12, false},
                                         CoverCase{"large", 1360, 500, true}),
                         [](const testing::TestParamInfo<CoverCase>& test) { return test.param.label; });

TEST_F(WindowPainting, UndecodablePicturesAreSkipped) {
    SfxBuildOptions o = options();
    o.bgInterval = 1;
    const Bytes red = solidPicture(kRed);
    o.backgrounds = pictures({{"broken.png", Bytes(300, 0x5A)},
                              {"green.bmp", solidPicture(kGreen)},
                              {"truncated.bmp", Bytes(red.begin(), red.begin() + 20)}});
    Installer installer(build(o), environment());
    installer.capture();
    // One decodable picture: it shows, and no slideshow changes it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(similar(installer.screenPixel(600, 20), kGreen, 4))
            << show(installer.screenPixel(600, 20));
        std::this_thread::sleep_for(500ms);
    }
}

TEST_F(WindowPainting, NoDecodablePictureLeavesTheHexagonPattern) {
    SfxBuildOptions o = options();
    o.backgrounds = pictures({{"a.jpg", Bytes(64, 1)}, {"b.gif", Bytes{'G', 'I', 'F', '8', '9', 'a'}}});
    Installer installer(build(o), environment());
    const std::vector<Rgb> picture = installer.capture();
    // The centre of the hexagon in row 2, column 3.
    EXPECT_TRUE(similar(installer.pixel(picture, 90, 52), gradientAt(52), 4))
        << show(installer.pixel(picture, 90, 52));
}

// Which of the slideshow's colours the header shows; '?' for none.
char slideAt(const Installer& installer) {
    const Rgb c = installer.screenPixel(600, 20);
    return similar(c, kRed, 12) ? 'r' : similar(c, kGreen, 12) ? 'g' : similar(c, kBlue, 12) ? 'b' : '?';
}

TEST_F(WindowPainting, SlideshowChangesAtTheInterval) {
    SfxBuildOptions o = options();
    o.bgInterval = 1;
    o.backgrounds = pictures(
        {{"1.bmp", solidPicture(kRed)}, {"2.bmp", solidPicture(kGreen)}, {"3.bmp", solidPicture(kBlue)}});
    Installer installer(build(o), environment());
    ASSERT_TRUE(waitUntil([&] { return slideAt(installer) != '?'; }, 10s));
    std::string sequence(1, slideAt(installer));
    std::vector<std::chrono::steady_clock::time_point> changes;
    // Wide bounds: a busy machine delays timers and screen reads, but never makes them early.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (sequence.size() < 5 && std::chrono::steady_clock::now() < end) {
        const char now = slideAt(installer);
        if (now != sequence.back() && now != '?') {
            sequence += now;
            changes.push_back(std::chrono::steady_clock::now());
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(sequence.size(), 4u) << sequence;
    // In the order of the pictures, starting again with the first.
    EXPECT_NE(std::string("rgbrgbrgb").find(sequence), std::string::npos) << sequence;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(changes[i] - changes[i - 1]);
        EXPECT_GT(gap.count(), 600) << sequence;
        EXPECT_LT(gap.count(), 2500) << sequence;
    }
}

TEST_F(WindowPainting, UnplayableVideoFallsBackToThePictureAndLeavesNoFile) {
    SfxBuildOptions o = options();
    o.bgVideo = asset("intro.mp4", Bytes(4096, 0x33));
    o.backgrounds = pictures({{"green.bmp", solidPicture(kGreen)}});
    // What an earlier run may have left under the name every run once shared: never reused.
    const fs::path left = tempFolder() / "kiv-sfx-bg.mp4";
    writeFile(left, std::string("left behind"));
    Installer installer(build(o), environment());
    // No video window over the header: every child sits below it.
    for (HWND child : installer.children()) {
        EXPECT_GE(installer.place(child).y, kHeader) << fs::path(Installer::className(child)).string();
    }
    const std::vector<Rgb> picture = installer.capture();
    EXPECT_TRUE(similar(installer.pixel(picture, 340, 100), kGreen, 4))
        << show(installer.pixel(picture, 340, 100));
    const auto onlyTheLeftover = [&] {
        const std::vector<fs::path> files{fs::directory_iterator(tempFolder()), fs::directory_iterator()};
        const Bytes content = fs::exists(left) ? readFile(left) : Bytes();
        return files == std::vector<fs::path>{left} &&
               std::string(content.begin(), content.end()) == "left behind";
    };
    EXPECT_TRUE(onlyTheLeftover());
    installer.requestClose();
    ASSERT_TRUE(installer.waitForExit());
    EXPECT_TRUE(onlyTheLeftover());
}

#ifdef KIV_BACKGROUND_CLIP
// Two runs of one installer at once, each playing the video from a file of its own. (Closing a
// playing window is left out here: Wine's media player does not return from Shutdown; the file's
// removal is shown without a player above and by the video file's own tests.)
TEST_F(WindowPainting, PlayingVideoHasAFileOfItsOwnPerRun) {
    SfxBuildOptions o = options();
    const Bytes clip = readFile(KIV_BACKGROUND_CLIP);
    o.bgVideo = asset("intro.mp4", clip);
    const fs::path program = build(o);
    Installer first(program, environment());
    if (!first.controlAt(L"Static", 0, 0)) {
        GTEST_SKIP() << "the media player cannot open the video here";
    }
    Installer second(program, environment());
    for (const Installer* installer : {&first, &second}) {
        HWND video = installer->controlAt(L"Static", 0, 0);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(installer->place(video), (ControlPlace{0, 0, kWidth, kHeader}));
        EXPECT_TRUE(Installer::visible(video));
    }
    const std::vector<fs::path> files{fs::directory_iterator(tempFolder()), fs::directory_iterator()};
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_EQ(readFile(file), clip) << file.string();
        EXPECT_EQ(file.extension(), ".mp4");
    }
}
#endif

}  // namespace
}  // namespace kiv::test
