// Copies that meet a source ending early or failing part-way must say so instead of passing a
// shorter copy off as complete.
#include "sfx/stream_copy.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "common/errors.h"

namespace kiv {
namespace {

// Hands out its text, then fails the next read the way a file stream does on an I/O error.
class FailingSource : public std::streambuf {
  public:
    explicit FailingSource(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

  protected:
    int_type underflow() override { throw std::runtime_error("i/o error"); }

  private:
    std::string text_;
};

TEST(StreamCopy, CopiesToTheEndInChunks) {
    std::istringstream in("0123456789");
    std::ostringstream out;
    std::vector<char> buffer(4);
    std::vector<std::uint64_t> chunks;
    EXPECT_EQ(copyToEnd(in, out, buffer, "src", [&](std::uint64_t copied) { chunks.push_back(copied); }),
              10u);
    EXPECT_EQ(out.str(), "0123456789");
    EXPECT_EQ(chunks, (std::vector<std::uint64_t>{4, 8, 10}));
}

TEST(StreamCopy, AReadErrorIsNoEnd) {
    FailingSource source("abcdef");
    std::istream in(&source);
    std::ostringstream out;
    std::vector<char> buffer(4);
    try {
        copyToEnd(in, out, buffer, "dir/src.bin");
        FAIL() << "copied " << out.str();
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "read failed: dir/src.bin");
    }
}

TEST(StreamCopy, ExactCopyNeedsEveryByte) {
    std::vector<char> buffer(4);
    {
        std::istringstream in("0123456789");
        std::ostringstream out;
        copyExactly(in, out, 6, buffer, "src");
        EXPECT_EQ(out.str(), "012345");
    }
    {
        std::istringstream in("");
        std::ostringstream out;
        EXPECT_NO_THROW(copyExactly(in, out, 0, buffer, "src"));
    }
    for (const std::string& text : {std::string("01234"), std::string()}) {
        std::istringstream in(text);
        std::ostringstream out;
        EXPECT_THROW(copyExactly(in, out, 6, buffer, "src"), KivError) << text;
    }
    FailingSource source("abcdef");
    std::istream in(&source);
    std::ostringstream out;
    EXPECT_THROW(copyExactly(in, out, 10, buffer, "src"), KivError);
}

}  // namespace
}  // namespace kiv
