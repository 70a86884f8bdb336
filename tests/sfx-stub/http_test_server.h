// A small HTTP/1.1 server on 127.0.0.1 for the web installer's tests: every answer comes from the
// test's own handler, so a test can ignore ranges, cut a body short or state a wrong Content-Range.
// One request per connection, each connection on a thread of its own, so an answer that the client
// stops reading never holds up the next request. Windows only.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/files.h"

namespace kiv::test {

struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case

    std::optional<std::string> header(const std::string& lowerCaseName) const;
};

struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added unless given
    Bytes body;
    std::optional<std::size_t> cutAfter;  // send only this many body bytes, then drop the connection
};

class HttpTestServer {
  public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    // Listens on 127.0.0.1 at a port the system picks.
    explicit HttpTestServer(Handler handler);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    // Every request so far, in order of arrival.
    std::vector<HttpRequest> requests() const;

  private:
    void serve();
    void answer(SOCKET client);

    Handler handler_;
    SOCKET listener_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<HttpRequest> requests_;
    std::set<SOCKET> clients_;  // connections being answered
    std::vector<std::thread> connections_;
    std::thread thread_;
};

// A handler serving `bytes` as a file that honours "Range: bytes=N-" with 206 and its
// Content-Range, and answers 416 to a range that starts at or past the end.
HttpReply serveWithRanges(const Bytes& bytes, const HttpRequest& request);

// A port on 127.0.0.1 on which nothing listens.
std::uint16_t closedPort();

}  // namespace kiv::test
