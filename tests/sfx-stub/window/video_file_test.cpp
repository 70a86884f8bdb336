// The background video's temporary copy: every run its own new file, never one that exists, and
// the file gone with its owner.
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_dir.h"
#include "window/video_file.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using kiv::stub::VideoFile;

// Lists the folder itself without descending, in no particular order, so the tests compare only
// how many entries there are.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(VideoFile, TwoRunsAtOnceKeepTheirOwnVideos) {
    TempDir dir;
    // Different lengths and fill bytes, so that one video overwriting or mixing with the other
    // would show in the contents.
    const Bytes first(3000, 0x11);
    const Bytes second(5000, 0x22);
    {
        const VideoFile one = VideoFile::create(dir.path(), first);
        const VideoFile two = VideoFile::create(dir.path(), second);
        ASSERT_FALSE(one.path().empty());
        ASSERT_FALSE(two.path().empty());
        EXPECT_NE(one.path(), two.path());
        EXPECT_EQ(one.path().parent_path(), dir.path());
        EXPECT_EQ(one.path().extension(), ".mp4");
        EXPECT_EQ(readFile(one.path()), first);
        EXPECT_EQ(readFile(two.path()), second);
    }
    // Both owners were destroyed at the closing brace, and each must have removed its own file.
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(VideoFile, FilesLeftByEarlierRunsAreNeitherReusedNorTouched) {
    TempDir dir;
    // What a crashed run may have left, under the names an installer might choose.
    const Bytes left{'o', 'l', 'd'};
    writeFile(dir / "kiv-sfx-bg.mp4", left);
    writeFile(dir / "kiv-sfx-bg-0000000000000000.mp4", left);
    {
        const VideoFile video = VideoFile::create(dir.path(), Bytes(100, 0x44));
        ASSERT_FALSE(video.path().empty());
        // Two old files and one new one: a count of 2 would mean that the new video had taken over
        // an existing name.
        EXPECT_EQ(filesIn(dir.path()).size(), 3u);
    }
    EXPECT_EQ(readFile(dir / "kiv-sfx-bg.mp4"), left);
    EXPECT_EQ(readFile(dir / "kiv-sfx-bg-0000000000000000.mp4"), left);
    EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

TEST(VideoFile, MovedFileBelongsToItsNewOwnerOnly) {
    TempDir dir;
    VideoFile kept;
    {
        VideoFile made = VideoFile::create(dir.path(), Bytes(10, 1));
        // `made` is destroyed at the next brace. Had the move left it owning the path, its
        // destructor would delete the file that `kept` now stands for.
        kept = std::move(made);
    }
    ASSERT_FALSE(kept.path().empty());
    EXPECT_TRUE(fs::exists(kept.path()));
    const fs::path old = kept.path();
    // Assigning to an owner that already holds a file must delete that file first or it would be
    // left behind; hence the old path is noted beforehand.
    kept = VideoFile::create(dir.path(), Bytes(10, 2));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(kept.path()));
}

TEST(VideoFile, NoFileWhereNoneCanBeMade) {
    TempDir dir;
    // Failure shows as an empty path and not as an exception, both for a folder that is not
    // absolute and for one that does not exist.
    EXPECT_TRUE(VideoFile::create("relative", Bytes(10, 1)).path().empty());
    EXPECT_TRUE(VideoFile::create(dir / "missing", Bytes(10, 1)).path().empty());
    // A newly made "missing" folder would be listed here too, so this also shows that create()
    // does not make the folder.
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

}  // namespace
}  // namespace kiv::test
