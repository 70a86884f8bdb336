// How download answers are used: resumed only at the partial file's end, restarted otherwise.
#include "resume_rules.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "download_policy.h"

namespace kiv::stub {
namespace {

TEST(ContentRange, ParsesTheFormOfA206Answer) {
    const auto range = parseContentRange(L"bytes 100-199/200");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 100u);
    EXPECT_EQ(range->last, 199u);
    EXPECT_EQ(range->total, 200u);
    // Blanks around the value are tolerated, and "*" means that the server does not know the
    // total, so the range is valid but `total` stays empty.
    const auto open = parseContentRange(L" bytes 5-9/* ");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->first, 5u);
    EXPECT_FALSE(open->total);
    // Some of these fail on their numbers and not on their form. "9-1" runs backwards, and "0-9/9"
    // names byte 9 as the last one although a file of 9 bytes ends at byte 8. 18446744073709551616
    // is 2^64, one more than std::uint64_t can hold.
    for (const std::wstring_view bad :
         {L"", L"bytes", L"bytes 1-2", L"bytes */200", L"items 0-1/2", L"bytes 9-1/20", L"bytes 0-9/9",
          L"bytes -1-2/5", L"bytes a-b/c", L"bytes 0-18446744073709551616/x", L"bytes 1/2-3"}) {
        EXPECT_FALSE(parseContentRange(bad)) << std::string(bad.begin(), bad.end());
    }
}

TEST(DownloadAnswer, AppendsOnlyAt206ThatContinuesThePartialFile) {
    using A = DownloadAnswer;
    // Fits a partial file of 1000 bytes: it holds the offsets 0 to 999, so the continuation has to
    // begin at exactly 1000. A start at 1001 would leave a gap of one byte.
    const std::wstring_view good = L"bytes 1000-1999/2000";
    const struct {
        std::uint32_t status;
        // The size of the partial file decides between dropping and failing. A 416 with 1000 bytes
        // on disk discards them, since a request from zero may still work; with 0 bytes there is
        // nothing left to drop, so the same status fails.
        std::uint64_t existing;
        std::optional<std::wstring_view> range;
        DownloadAnswer answer;
    } cases[] = {
        {200, 0, std::nullopt, A::kWriteFromZero},
        {200, 1000, std::nullopt, A::kWriteFromZero},  // the server ignored the range
        {206, 1000, good, A::kAppend},
        {206, 1000, L"bytes 0-1999/2000", A::kDiscardPartial},  // another start
        {206, 1000, L"bytes 1001-1999/2000", A::kDiscardPartial},
        {206, 1000, std::nullopt, A::kDiscardPartial},  // no Content-Range at all
        {206, 1000, L"garbage", A::kDiscardPartial},
        {416, 1000, std::nullopt, A::kDiscardPartial},
        {206, 0, good, A::kFail},  // a part nobody asked for
        {416, 0, std::nullopt, A::kFail},
        {404, 0, std::nullopt, A::kFail},
        {404, 1000, std::nullopt, A::kFail},
        {500, 1000, good, A::kFail},
        {0, 0, std::nullopt, A::kFail},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeDownloadAnswer(c.status, c.existing, c.range), c.answer)
            << c.status << " " << c.existing;
    }
}

TEST(DownloadPolicy, WithoutADigestOnlyHttpsIsAccepted) {
    EXPECT_TRUE(isHttpsAddress(L"https://example.invalid/a.kiv"));
    EXPECT_TRUE(isHttpsAddress(L"HTTPS://example.invalid/a.kiv"));
    EXPECT_FALSE(isHttpsAddress(L"http://example.invalid/a.kiv"));
    EXPECT_FALSE(isHttpsAddress(L"https:/x"));
    EXPECT_FALSE(isHttpsAddress(L"ftp://https://x"));
    EXPECT_NO_THROW(requireVerifiableDownload(L"https://h/a.kiv", ""));
    // With a digest the transport no longer matters, because the content can be checked
    // afterwards.
    EXPECT_NO_THROW(requireVerifiableDownload(L"http://h/a.kiv", std::string(64, 'a')));
    try {
        // The loopback address gets no exception from the rule.
        requireVerifiableDownload(L"http://127.0.0.1/a.kiv", "");
        FAIL() << "accepted";
    } catch (const KivError& error) {
        EXPECT_STREQ(error.what(), "download without an expected SHA-256 requires an HTTPS address");
    }
}

}  // namespace
}  // namespace kiv::stub
