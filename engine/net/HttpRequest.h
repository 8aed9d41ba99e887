#pragma once
#include "engine/core/AsyncOperation.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One GET started by Http::Get. It is filled on the main thread while Http::Poll
// runs and never changes once IsDone. A status of 400 or more, a transport error,
// a timeout, a reply over the size limit or a cancel is a failure; a file:// read
// has no status (0).
class HttpRequest : public AsyncOperation {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const override { return m_done; }
    // From the announced length while the body arrives; 0 until done when no length was announced.
    float Progress() const override;

    bool Succeeded() const { return m_done && m_succeeded; }
    // Empty unless the request failed: "HTTP 404", "timed out", "cancelled", or the transport's own words.
    const std::string& Error() const { return m_error; }
    int StatusCode() const { return m_statusCode; }   // 0 when no server answered

    // After an HTTP error the body is the server's error page; after a transport error, what arrived.
    std::string Text() const { return std::string(m_body.begin(), m_body.end()); }
    const std::vector<std::uint8_t>& Bytes() const { return m_body; }
    // Of the last response when redirects were followed; names lower-cased,
    // repeated headers joined with ", ".
    const std::map<std::string, std::string>& ResponseHeaders() const { return m_headers; }
    std::optional<std::string> Header(std::string_view name) const;   // any case

    const std::string& Url() const { return m_url; }
    std::size_t BytesReceived() const { return m_body.size(); }

private:
    friend class Http;
    friend struct HttpTransfer;

    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}

    // A new status line: the response before it was a redirect, so forget it.
    void BeginResponse();
    void AddHeaderLine(std::string_view line);
    void SetExpectedBytes(std::int64_t bytes) { m_expectedBytes = bytes; }
    void AppendBody(const char* data, std::size_t size);   // may throw std::bad_alloc
    void ReserveBody(std::size_t bytes) { m_body.reserve(bytes); }   // may throw std::bad_alloc
    void DropBody() { m_body = {}; }
    void Succeed(int statusCode);
    void Fail(int statusCode, std::string error);

    std::string m_url;
    bool m_done = false;
    bool m_succeeded = false;
    std::string m_error;
    int m_statusCode = 0;
    std::vector<std::uint8_t> m_body;
    std::map<std::string, std::string> m_headers;
    std::int64_t m_expectedBytes = -1;   // -1: not announced (yet)
};
