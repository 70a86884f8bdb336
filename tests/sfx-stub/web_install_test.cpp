// Web installers built by the real builder, downloading from a server of the test's own on
// 127.0.0.1: a full download, resuming, servers that cannot resume, wrong sizes and digests.
#include <gtest/gtest.h>

#include <atomic>

#include "sfx/sha256_file.h"
#include "tests/core/sfx/payload_image.h"
#include "tests/sfx-stub/http_test_server.h"
#include "tests/sfx-stub/install_fixture.h"

namespace kiv::test {
namespace {

// Both texts are compared with the whole error log, so they must equal the installer's wording to
// the letter.
constexpr const char* kSizeMismatch = "download incomplete (size mismatch)";
constexpr const char* kDigestMismatch = "integrity check failed (SHA-256 mismatch)";
// The installer judges a 206 by its headers and never reads the body of one it refuses: such a
// body is cut off after the headers. Sent whole, Wine's send() waited for ever on a reader that
// had gone, and the test with it.
constexpr std::size_t kHeadersOnly = 0;

// The bytes to serve and their digest come from the same archive file. An installer built from
// them and a server answering with them therefore agree, unless a test changes one of the values
// on purpose.
class WebInstall : public InstallerTest {
  protected:
    WebInstall() : archive_(makeArchive()), served(readFile(archive_)) {
        std::uint64_t size = 0;
        // sha256File also hands back the size, which is not needed here: the tests take it from
        // `served`.
        digest = sha256File(archive_, size);
    }

    // The tests fill this by position, so the order of address, digest and size matters. A size of
    // 0 leaves the size out of the metadata.
    struct Web {
        std::string url;
        std::string sha256;
        std::uint64_t size = 0;
    };

    // A web installer for "Game" made by the builder.
    std::filesystem::path webInstaller(const Web& web, const std::string& name = "web.exe") {
        SfxBuildOptions options;
        options.stub = stubProgram();
        // download() depends on this name: the file it looks for is named after the product.
        options.name = "Game";
        options.url = web.url;
        options.sha256 = web.sha256;
        options.size = web.size;
        return buildInstaller(options, name);
    }

    // Where the installer keeps its download between attempts.
    std::filesystem::path download() const { return tempFolder() / "kiv-sfx-Game.kiv"; }

    // Runs to the end and returns the exit code. A second call with the same installer is the next
    // attempt, which finds whatever the first one left at download().
    DWORD install(const std::filesystem::path& installer, const std::string& folder = "installed") {
        return runInstaller(installer, L"/S /D=" + (dir / folder).wstring());
    }

    // The Range header of each request, "-" for none.
    static std::vector<std::string> ranges(const HttpTestServer& server) {
        // One entry for each request, in the order the server lists them, so the length of the
        // result is also the number of requests.
        std::vector<std::string> out;
        for (const auto& request : server.requests()) {
            out.push_back(request.header("range").value_or("-"));
        }
        return out;
    }

    // `n` must not be larger than `bytes`; the iterator arithmetic does not check it.
    static Bytes prefix(const Bytes& bytes, std::size_t n) { return Bytes(bytes.begin(), bytes.begin() + n); }

  private:
    // Has to stay declared ahead of `served`. Members are initialised in the order of their
    // declaration, and `served` is read from the file this path names.
    std::filesystem::path archive_;

  protected:
    Bytes served;
    std::string digest;
};

TEST_F(WebInstall, FullDownloadInstallsAndRemovesTheDownload) {
    HttpTestServer server([this](const HttpRequest& request) { return serveWithRanges(served, request); });
    const auto installer = webInstaller({server.url("/files/game.kiv"), digest, served.size()});
    EXPECT_EQ(install(installer), 0u) << errorLog();
    expectInstalled(dir / "installed");
    EXPECT_FALSE(std::filesystem::exists(download()));
    const auto requests = server.requests();
    // Exactly one request: the installer does not probe the server before the GET, and with no
    // partial file on disk it sends no Range.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/files/game.kiv");
    EXPECT_EQ(requests[0].header("user-agent"), "KivrelSFX/1.0");
    EXPECT_EQ(requests[0].header("range"), std::nullopt);
}

TEST_F(WebInstall, InterruptedDownloadResumesWithARange) {
    const std::size_t half = served.size() / 2;
    std::atomic<int> count = 0;
    HttpTestServer server([&](const HttpRequest& request) {
        HttpReply reply = serveWithRanges(served, request);
        // The old value is tested, so only the very first request is cut; the second run gets its
        // answer whole.
        if (count++ == 0) {
            reply.cutAfter = half;  // the connection drops halfway through
        }
        return reply;
    });
    const auto installer = webInstaller({server.url("/game.kiv"), digest, served.size()});
    EXPECT_EQ(install(installer), 1u);
    // A dropped connection can show up as an early end of the data or as a failed read, so either
    // text is accepted.
    EXPECT_TRUE(errorLog() == kSizeMismatch || errorLog() == "download failed (read error)") << errorLog();
    ASSERT_TRUE(std::filesystem::exists(download()));
    // Measured and not taken to be `half`, since bytes the server sent may not have reached the
    // file before the drop. `half` is only the upper limit.
    const auto partial = std::filesystem::file_size(download());
    EXPECT_GT(partial, 0u);
    EXPECT_LE(partial, half);
    // What was kept must be an exact beginning of the archive, or appending the rest could never
    // give the right digest.
    EXPECT_EQ(readFile(download()), prefix(served, partial));

    EXPECT_EQ(install(installer), 0u) << errorLog();
    // Offsets count from 0, so the size of the partial file is also the first byte still missing:
    // with 700 bytes kept the second request says "bytes=700-".
    EXPECT_EQ(ranges(server), (std::vector<std::string>{"-", "bytes=" + std::to_string(partial) + "-"}));
    expectInstalled(dir / "installed");
    EXPECT_FALSE(std::filesystem::exists(download()));
}

// A partial file that the server's answer cannot continue is dropped and the archive downloaded
// whole, so the installer never stays stuck on it.
TEST_F(WebInstall, AnswersThatCannotContinueThePartialFileStartFromZero) {
    const struct {
        const char* what;
        std::uint64_t metadataSize;  // 0: the metadata names no size
        // Builds the leftover file from the served archive; `handler` then answers each request,
        // and `requests` is how many of them the run may take.
        std::function<Bytes(const Bytes&)> partial;
        std::function<HttpReply(const Bytes&, const HttpRequest&)> handler;
        std::size_t requests;
    } cases[] = {
        {"a server that ignores ranges answers 200", served.size(),
         [](const Bytes&) { return Bytes(1000, 'x'); },
         [](const Bytes& file, const HttpRequest&) {
             // The 200 already carries the whole archive, so one request is enough. The 1000
             // leftover bytes are all 'x' and must be overwritten, because the digest would not
             // match if they stayed in front.
             return HttpReply{200, {}, file, std::nullopt};
         },
         1},
        {"416 for a range past the end", 0,
         [](const Bytes& file) {
             Bytes longer = file;
             // Ten bytes too long, so the requested range starts beyond the end of the archive.
             longer.resize(file.size() + 10, 'x');
             return longer;
         },
         [](const Bytes& file, const HttpRequest& request) { return serveWithRanges(file, request); }, 2},
        {"a 206 whose Content-Range starts elsewhere", served.size(),
         [](const Bytes& file) { return prefix(file, 1000); },
         [](const Bytes& file, const HttpRequest& request) {
             // Only the resuming request gets the unusable 206. The request that follows has no
             // Range and is served in full, which lets the run succeed.
             if (!request.header("range")) {
                 return HttpReply{200, {}, file, std::nullopt};
             }
             // The last offset is one less than the size: 5000 bytes give "bytes 0-4999/5000". It
             // starts at 0 while the partial file needs 1000.
             const std::string whole =
                 "bytes 0-" + std::to_string(file.size() - 1) + "/" + std::to_string(file.size());
             return HttpReply{206, {{"Content-Range", whole}}, file, kHeadersOnly};
         },
         2},
        {"a 206 without Content-Range", 0, [](const Bytes& file) { return prefix(file, 1000); },
         [](const Bytes& file, const HttpRequest& request) {
             if (!request.header("range")) {
                 return HttpReply{200, {}, file, std::nullopt};
             }
             return HttpReply{206, {}, file, kHeadersOnly};
         },
         2},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes partial = c.partial(served);
        writeFile(download(), partial);
        // A new server for each row, so that the requests counted below belong to this row alone.
        HttpTestServer server([&](const HttpRequest& request) { return c.handler(served, request); });
        const auto installer = webInstaller({server.url("/game.kiv"), digest, c.metadataSize});
        // Each row installs into its own folder; in a shared one, files from an earlier row could
        // make a failed install look complete.
        const std::string folder = "installed-" + std::to_string(index++);
        EXPECT_EQ(install(installer, folder), 0u) << errorLog();
        expectInstalled(dir / folder);
        const auto seen = ranges(server);
        ASSERT_EQ(seen.size(), c.requests);
        // The first request must still try to resume from the full length of the leftover. Where a
        // second one follows, its missing Range shows that the leftover was given up.
        EXPECT_EQ(seen[0], "bytes=" + std::to_string(partial.size()) + "-");
        if (c.requests == 2) {
            EXPECT_EQ(seen[1], "-");
        }
        EXPECT_FALSE(std::filesystem::exists(download()));
    }
}

TEST_F(WebInstall, WrongSizeFailsAndKeepsTheDownload) {
    HttpTestServer server([this](const HttpRequest& request) { return serveWithRanges(served, request); });
    // One byte more and one byte less than the server really sends, so the check has to be for
    // equality and not for a minimum.
    for (const std::uint64_t size : {served.size() + 1, served.size() - 1}) {
        SCOPED_TRACE(size);
        // The round before leaves its complete download behind; without this the second round
        // would not begin with an empty slate.
        std::filesystem::remove(download());
        const auto installer = webInstaller({server.url("/game.kiv"), digest, size});
        EXPECT_EQ(install(installer), 1u);
        EXPECT_EQ(errorLog(), kSizeMismatch);
        // Unlike a wrong digest, a wrong size leaves the file in place with everything received so
        // far.
        EXPECT_EQ(readFile(download()), served);
    }
}

TEST_F(WebInstall, WrongDigestDeletesTheDownload) {
    HttpTestServer server([this](const HttpRequest& request) { return serveWithRanges(served, request); });
    // The size is right, so the run gets past the size check and the digest alone decides.
    const auto installer = webInstaller({server.url("/game.kiv"), std::string(64, '0'), served.size()});
    EXPECT_EQ(install(installer), 1u);
    EXPECT_EQ(errorLog(), kDigestMismatch);
    EXPECT_FALSE(std::filesystem::exists(download()));
    // Nothing may be unpacked before the digest has matched, and the single request below shows
    // that the same run does not try again.
    EXPECT_FALSE(std::filesystem::exists(dir / "installed" / "payload"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(WebInstall, FileOfTheKnownSizeIsTakenWithoutRequestAndCheckedByItsDigest) {
    HttpTestServer server([this](const HttpRequest& request) { return serveWithRanges(served, request); });
    const auto installer = webInstaller({server.url("/game.kiv"), digest, served.size()});
    // Right length, wrong content: the size alone is enough to skip the download, and only the
    // digest can tell that the file is not the archive.
    writeFile(download(), Bytes(served.size(), 'x'));
    EXPECT_EQ(install(installer), 1u);
    EXPECT_EQ(errorLog(), kDigestMismatch);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(download()));

    // The failed check has removed the false file, so this attempt starts without a Range and
    // fetches the real archive.
    EXPECT_EQ(install(installer), 0u) << errorLog();
    EXPECT_EQ(ranges(server), std::vector<std::string>{"-"});
    expectInstalled(dir / "installed");
}

TEST_F(WebInstall, DownloadThatDoesNotExtractIsDeleted) {
    // Random bytes served with their own correct digest: the download passes its check, and the
    // failure comes later, when the file is read as an archive.
    const Bytes damaged = randomBytes(5000, 9);
    HttpTestServer server([&](const HttpRequest& request) { return serveWithRanges(damaged, request); });
    writeFile(dir / "damaged.kiv", damaged);
    std::uint64_t size = 0;
    // The metadata names no size here; the local `size` only takes the second result of
    // sha256File.
    const auto installer = webInstaller({server.url("/game.kiv"), sha256File(dir / "damaged.kiv", size), 0});
    EXPECT_EQ(install(installer), 1u);
    const std::string first = errorLog();
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(std::filesystem::exists(download()));
    // The next attempt asks for the whole file again instead of a range past its end.
    EXPECT_EQ(install(installer), 1u);
    // The same text twice shows that the second run got as far as the first and did not fail on a
    // leftover.
    EXPECT_EQ(errorLog(), first);
    EXPECT_EQ(ranges(server), (std::vector<std::string>{"-", "-"}));
}

TEST_F(WebInstall, PlainHttpWithoutDigestIsRefusedBeforeAnyRequest) {
    HttpTestServer server([this](const HttpRequest& request) { return serveWithRanges(served, request); });
    // The builder refuses to make such an installer; one made by hand must still refuse to download.
    PayloadImage image;
    image.stub = readFile(stubProgram());
    // Has an address but no digest line, and the address is plain HTTP, so nothing could vouch for
    // the content.
    image.metadata = "name=Game\nchoosedir=1\nurl=" + server.url("/game.kiv") + "\n";
    writeFile(dir / "unverified.exe", image.bytes());
    EXPECT_EQ(install(dir / "unverified.exe"), 1u);
    EXPECT_EQ(errorLog(), "download without an expected SHA-256 requires an HTTPS address");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(download()));
}

TEST_F(WebInstall, EachDownloadFailureHasItsText) {
    HttpTestServer server([](const HttpRequest&) {
        return HttpReply{404, {}, Bytes{'n', 'o'}, std::nullopt};
    });
    // No HTTP answer comes from this port, so there is no status to report and the text differs
    // from that of the 404.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closedPort()) + "/game.kiv";
    const struct {
        std::string url;
        std::string log;
    } cases[] = {
        {server.url("/missing.kiv"), "download failed (HTTP 404)"},
        {unreachable, "download failed (network error)"},
        {"no address at all", "invalid download URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The builder takes even the text that is no address, so it is the installer that has to
        // report it when it runs.
        const auto installer = webInstaller({c.url, digest, served.size()});
        EXPECT_EQ(install(installer), 1u);
        EXPECT_EQ(errorLog(), c.log);
        EXPECT_FALSE(std::filesystem::exists(dir / "installed" / "payload"));
    }
}

}  // namespace
}  // namespace kiv::test
