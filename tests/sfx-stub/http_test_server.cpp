/*
 * Runs a loopback HTTP server whose replies come from a handler given by the test. One thread
 * accepts connections and starts a further thread for each, which reads a request, records it,
 * calls the handler and sends the reply. A single mutex guards the request list and the set of
 * open client sockets, which these threads share with the test and the destructor. Shutdown
 * depends on its order: stop accepting, unblock pending sends, then join. The free functions at
 * the end give tests a ready range-aware reply and a port with no listener.
 */
#include "tests/sfx-stub/http_test_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace kiv::test {
namespace {

// Changes ASCII letters only, independent of the locale. Taking unsigned char keeps bytes above
// 127 from becoming negative values.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        default:
            return "Status";
    }
}

// send() may accept fewer bytes than offered, so the loop advances by what was taken. The cap of 1
// << 20 bytes per call keeps the length within int for any body size. Returns false once the
// connection fails.
bool sendAll(SOCKET socket, const char* data, std::size_t size) {
    while (size > 0) {
        const int sent = send(socket, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The request line and headers, or nothing when the connection ends first.
std::optional<HttpRequest> readRequest(SOCKET client) {
    std::string text;
    char buffer[4096];
    // The whole text is searched after each read because the blank line may be split between two
    // reads. Anything after it is ignored, so request bodies are not available to handlers.
    while (text.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    HttpRequest request;
    std::size_t at = text.find("\r\n");
    const std::string line = text.substr(0, at);
    const auto space = line.find(' ');
    request.method = line.substr(0, space);
    // For "GET /game.kiv HTTP/1.1" the spaces are at 3 and 13, so 13 - 3 - 1 = 9 characters give
    // "/game.kiv".
    request.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    while (true) {
        // Here at is the line break ending the previous line, so the next header starts two
        // characters later. The read loop guaranteed a blank line, which shows up as an empty
        // header and ends this loop.
        const std::size_t next = text.find("\r\n", at + 2);
        const std::string header = text.substr(at + 2, next - at - 2);
        if (header.empty()) {
            break;
        }
        const auto colon = header.find(':');
        if (colon != std::string::npos) {
            // A header sent twice keeps its last value, since the map holds one entry per
            // lower-case name.
            request.headers[lower(trimmed(header.substr(0, colon)))] = trimmed(header.substr(colon + 1));
        }
        at = next;
    }
    return request;
}

}  // namespace

// The lookup is exact and the stored names are lower case, so "Range" finds nothing while "range"
// does.
std::optional<std::string> HttpRequest::header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::nullopt : std::optional<std::string>(found->second);
}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        throw std::runtime_error("test: WSAStartup failed");
    }
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free port, which getsockname() reads back below. Test runs
    // in parallel therefore do not compete for a fixed number.
    address.sin_port = 0;
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, once the listener is ready, because the new thread uses it at once.
    thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
    closesocket(listener_);  // ends the accept loop
    // After this join no connection can be added, so the list of threads can be walked below
    // without the lock.
    thread_.join();
    {
        // Answers still being sent to a client that stopped reading end now.
        const std::lock_guard lock(mutex_);
        // Sockets in the set are still open, because a connection thread removes and closes its
        // own under this same lock. The lock is released before the joins: those threads need it
        // to finish, and holding it would deadlock.
        for (const SOCKET client : clients_) {
            shutdown(client, SD_BOTH);
        }
    }
    for (auto& connection : connections_) {
        connection.join();
    }
    WSACleanup();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> HttpTestServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::serve() {
    while (true) {
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            // Registered before its thread starts, so the destructor can reach the connection
            // however early it comes.
            clients_.insert(client);
        }
        connections_.emplace_back([this, client] {
            answer(client);
            shutdown(client, SD_SEND);
            const std::lock_guard lock(mutex_);
            // Erased and closed under one lock, so the destructor never shuts down a handle that
            // is already closed and perhaps reused.
            clients_.erase(client);
            closesocket(client);
        });
    }
}

void HttpTestServer::answer(SOCKET client) {
    const auto request = readRequest(client);
    if (!request) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so a client that has received its answer can rely on
        // its request being listed.
        requests_.push_back(*request);
    }
    // Called without the lock, so a slow handler does not hold up other connections. Handlers may
    // run on several threads at once and must guard any state they change.
    const HttpReply reply = handler_(*request);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : reply.headers) {
        hasLength = hasLength || lower(name) == "content-length";
        head += name + ": " + value + "\r\n";
    }
    if (!hasLength) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (!sendAll(client, head.data(), head.size())) {
        return;
    }
    // The stated length stays that of the full body. With 1000 bytes and cutAfter 300 the client
    // is promised 1000 and gets 300, which is how a broken download is produced. A cut beyond the
    // body sends it whole.
    const std::size_t size = std::min(reply.body.size(), reply.cutAfter.value_or(reply.body.size()));
    sendAll(client, reinterpret_cast<const char*>(reply.body.data()), size);
}

HttpReply serveWithRanges(const Bytes& bytes, const HttpRequest& request) {
    const auto range = request.header("range");
    if (!range) {
        return HttpReply{200, {}, bytes, std::nullopt};
    }
    // For "bytes=100-" the text after '=' is "100-", and stoull stops at the dash with 100. An end
    // position after the dash is not considered.
    const std::size_t first = std::stoull(range->substr(range->find('=') + 1));
    if (first >= bytes.size()) {
        return HttpReply{
            416, {{"Content-Range", "bytes */" + std::to_string(bytes.size())}}, {}, std::nullopt};
    }
    HttpReply reply{
        206, {}, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(first), bytes.end()), std::nullopt};
    // Positions are inclusive: 1000 bytes from 100 give "bytes 100-999/1000" and a body of 900
    // bytes.
    reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                    std::to_string(bytes.size() - 1) + "/" +
                                                    std::to_string(bytes.size()));
    return reply;
}

std::uint16_t closedPort() {
    // Bound and closed again: nothing listens there afterwards.
    HttpTestServer probe([](const HttpRequest&) { return HttpReply{}; });
    return probe.port();
}

}  // namespace kiv::test
