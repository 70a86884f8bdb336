#include "download_archive.h"

#include <windows.h>
#include <winhttp.h>

#include <optional>
#include <system_error>
#include <vector>

#include "common/errors.h"
#include "common/system_library.h"
#include "common/unique_handle.h"
#include "resume_rules.h"

namespace kiv::stub {
namespace {

constexpr DWORD kBufferSize = 262144;  // one 256 KiB read buffer for the whole body

// WinHTTP's functions, taken from the system folder's winhttp.dll at run time.
class WinHttp {
  public:
    // decltype only names each function's type from the header, so nothing here calls the import
    // library; the pointers are filled by name.
    WinHttp() : library_(L"winhttp.dll") {
        crackUrl = library_.function<decltype(&WinHttpCrackUrl)>("WinHttpCrackUrl");
        open = library_.function<decltype(&WinHttpOpen)>("WinHttpOpen");
        connect = library_.function<decltype(&WinHttpConnect)>("WinHttpConnect");
        openRequest = library_.function<decltype(&WinHttpOpenRequest)>("WinHttpOpenRequest");
        addRequestHeaders =
            library_.function<decltype(&WinHttpAddRequestHeaders)>("WinHttpAddRequestHeaders");
        sendRequest = library_.function<decltype(&WinHttpSendRequest)>("WinHttpSendRequest");
        receiveResponse = library_.function<decltype(&WinHttpReceiveResponse)>("WinHttpReceiveResponse");
        queryHeaders = library_.function<decltype(&WinHttpQueryHeaders)>("WinHttpQueryHeaders");
        readData = library_.function<decltype(&WinHttpReadData)>("WinHttpReadData");
        closeHandle = library_.function<decltype(&WinHttpCloseHandle)>("WinHttpCloseHandle");
    }
    // Has to hold before any of the pointers is called, as the code below uses them without
    // checking them one by one.
    bool complete() const {
        return crackUrl && open && connect && openRequest && addRequestHeaders && sendRequest &&
               receiveResponse && queryHeaders && readData && closeHandle;
    }

    decltype(&WinHttpCrackUrl) crackUrl = nullptr;
    decltype(&WinHttpOpen) open = nullptr;
    decltype(&WinHttpConnect) connect = nullptr;
    decltype(&WinHttpOpenRequest) openRequest = nullptr;
    decltype(&WinHttpAddRequestHeaders) addRequestHeaders = nullptr;
    decltype(&WinHttpSendRequest) sendRequest = nullptr;
    decltype(&WinHttpReceiveResponse) receiveResponse = nullptr;
    decltype(&WinHttpQueryHeaders) queryHeaders = nullptr;
    decltype(&WinHttpReadData) readData = nullptr;
    decltype(&WinHttpCloseHandle) closeHandle = nullptr;

  private:
    SystemLibrary library_;
};

// Closes a WinHTTP handle through the function taken from the library.
struct InternetHandleCloser {
    decltype(&WinHttpCloseHandle) close = nullptr;
    void operator()(HINTERNET handle) const noexcept { close(handle); }
};
using InternetHandle = UniqueHandle<HINTERNET, InternetHandleCloser>;

// Host and port serve the connection, scheme and path the request. The strings are owned, so they
// outlive the buffers in splitUrl.
struct UrlParts {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_HTTP;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;
};

// The two lengths go in as buffer capacities and come back as the lengths of the text. A host or
// path too long for its buffer makes the call fail and is reported as an invalid URL too.
UrlParts splitUrl(const WinHttp& api, const std::wstring& url) {
    std::vector<wchar_t> host(256), path(2048);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    if (!api.crackUrl(url.c_str(), 0, 0, &parts)) {
        throw KivError("invalid download URL");
    }
    return UrlParts{parts.nScheme, std::wstring(host.data(), parts.dwHostNameLength), parts.nPort,
                    std::wstring(path.data(), parts.dwUrlPathLength)};
}

// A file that is missing or cannot be measured counts as 0 bytes, which makes the download start
// from the beginning.
std::uint64_t currentSize(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Reads one response header as text, or nothing when it is absent or the query fails. The first
// try offers 64 characters, or 128 bytes; if WinHTTP asks for 200 bytes, the buffer grows to 101
// characters and the query is repeated.
std::optional<std::wstring> headerText(const WinHttp& api, HINTERNET request, DWORD which) {
    std::vector<wchar_t> buffer(64);
    while (true) {
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (api.queryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX)) {
            return std::wstring(buffer.data(), bytes / sizeof(wchar_t));
        }
        // Going on only when the size asked for is at least the buffer's own makes each retry
        // larger than the last, so the loop cannot spin on the same size.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes / sizeof(wchar_t) < buffer.size()) {
            return std::nullopt;
        }
        buffer.resize(bytes / sizeof(wchar_t) + 1);
    }
}

// Gives 0, which is no HTTP status, when the query fails.
DWORD statusCode(const WinHttp& api, HINTERNET request) {
    DWORD status = 0;
    DWORD bytes = sizeof status;
    if (!api.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &bytes, WINHTTP_NO_HEADER_INDEX)) {
        return 0;
    }
    return status;
}

// Read as text because WinHTTP's plain number query yields 32 bits, too few for a body of 4 GiB or
// more. Parsing stops at the first character that is no digit; a missing header gives 0, which the
// caller takes as unknown.
std::uint64_t contentLength(const WinHttp& api, HINTERNET request) {
    const auto text = headerText(api, request, WINHTTP_QUERY_CONTENT_LENGTH);
    std::uint64_t value = 0;
    if (text) {
        std::size_t i = 0;
        while (i < text->size() && (*text)[i] == L' ') {
            ++i;
        }
        for (; i < text->size() && (*text)[i] >= L'0' && (*text)[i] <= L'9'; ++i) {
            value = value * 10 + static_cast<std::uint64_t>((*text)[i] - L'0');
        }
    }
    return value;
}

KernelHandle openDownloadFile(const std::filesystem::path& file, bool append) {
    KernelHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        throw KivError("cannot write download file");
    }
    LARGE_INTEGER zero{};
    if (append && !SetFilePointerEx(handle.get(), zero, nullptr, FILE_END)) {
        throw KivError("cannot write download file");
    }
    return handle;
}

// WriteFile may take fewer bytes than offered, so the rest is offered again. A success with 0
// bytes written counts as failure, because the loop would otherwise never end.
bool writeAll(HANDLE file, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, size, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

void downloadArchive(const std::wstring& url, const std::filesystem::path& file, std::uint64_t expected,
                     const ProgressFn& progress) {
    const WinHttp api;
    if (!api.complete()) {
        throw KivError("WinHTTP init failed");
    }
    const UrlParts parts = splitUrl(api, url);
    std::uint64_t existing = currentSize(file);
    if (expected != 0 && existing >= expected) {
        return;
    }
    // Declared in this order so that the request closes first, then the connection, then the session.
    const InternetHandleCloser closer{api.closeHandle};
    InternetHandle session(api.open(L"KivrelSFX/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0),
                           closer);
    if (!session) {
        throw KivError("WinHTTP init failed");
    }
    InternetHandle connection(api.connect(session.get(), parts.host.c_str(), parts.port, 0), closer);
    if (!connection) {
        throw KivError("cannot connect to server");
    }
    InternetHandle request(nullptr, closer);
    DWORD status = 0;
    DownloadAnswer answer = DownloadAnswer::kFail;
    while (true) {
        request.reset(api.openRequest(connection.get(), L"GET", parts.path.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      parts.scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
        if (!request) {
            throw KivError("cannot create request");
        }
        if (existing > 0) {
            const std::wstring range = L"Range: bytes=" + std::to_wstring(existing) + L"-";
            api.addRequestHeaders(request.get(), range.c_str(), static_cast<DWORD>(range.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD);
        }
        if (!api.sendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                             0) ||
            !api.receiveResponse(request.get(), nullptr)) {
            throw KivError("download failed (network error)");
        }
        status = statusCode(api, request.get());
        const auto range = headerText(api, request.get(), WINHTTP_QUERY_CONTENT_RANGE);
        answer = judgeDownloadAnswer(status, existing,
                                     range ? std::optional<std::wstring_view>(*range) : std::nullopt);
        if (answer != DownloadAnswer::kDiscardPartial) {
            break;
        }
        // The partial file cannot be continued: start again from nothing (once; a request without
        // a range can only be answered by a whole file or fail).
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        existing = 0;
    }
    if (answer == DownloadAnswer::kFail) {
        throw KivError("download failed (HTTP " + std::to_string(status) + ")");
    }
    const bool append = answer == DownloadAnswer::kAppend;
    if (!append) {
        existing = 0;
    }
    const std::uint64_t length = contentLength(api, request.get());
    const std::uint64_t total = expected != 0 ? expected : length != 0 ? existing + length : 0;
    KernelHandle out = openDownloadFile(file, append);
    std::vector<char> buffer(kBufferSize);
    std::uint64_t count = existing;
    while (true) {
        DWORD got = 0;
        if (!api.readData(request.get(), buffer.data(), kBufferSize, &got)) {
            throw KivError("download failed (read error)");
        }
        if (got == 0) {
            break;
        }
        if (!writeAll(out.get(), buffer.data(), got)) {
            throw KivError("disk write failed");
        }
        count += got;
        if (progress) {
            progress(count, total);
        }
    }
    out.reset();
    if (expected != 0 && count != expected) {
        throw KivError("download incomplete (size mismatch)");
    }
}

}  // namespace kiv::stub
