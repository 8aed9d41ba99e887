/*
 * Stores what the transfer code feeds in for one request and answers progress and header queries
 * from it. Header lines come first, and each status line wipes the previous response; body bytes
 * are then appended until Succeed or Fail settles the outcome. Header names are lower-cased both
 * when stored and when looked up, so lookups ignore case.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string_view Trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

float HttpRequest::Progress() const
{
    if (m_done) return 1.0f;
    // Covers an announced length of 0 too, which would otherwise divide by zero.
    if (m_expectedBytes <= 0) return 0.0f;
    const double fraction = static_cast<double>(m_body.size()) / static_cast<double>(m_expectedBytes);
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

std::optional<std::string> HttpRequest::Header(std::string_view name) const
{
    const auto found = m_headers.find(Lowered(name));
    if (found == m_headers.end()) return std::nullopt;
    return found->second;
}

void HttpRequest::BeginResponse()
{
    m_headers.clear();
    m_body.clear();
    m_expectedBytes = -1;
}

void HttpRequest::AddHeaderLine(std::string_view line)
{
    if (line.starts_with("HTTP/")) {
        BeginResponse();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;   // the blank line that ends the headers
    // Only the first colon splits, so "Host: a:80" is stored as "host" with the value "a:80".
    const std::string name = Lowered(Trimmed(line.substr(0, colon)));
    if (name.empty()) return;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    auto [entry, added] = m_headers.try_emplace(name, value);
    if (!added) entry->second.append(", ").append(value);
}

void HttpRequest::AppendBody(const char* data, std::size_t size)
{
    m_body.insert(m_body.end(), reinterpret_cast<const std::uint8_t*>(data),
                  reinterpret_cast<const std::uint8_t*>(data) + size);
}

void HttpRequest::Succeed(int statusCode)
{
    m_statusCode = statusCode;
    m_succeeded = true;
    m_error.clear();
    m_done = true;
}

void HttpRequest::Fail(int statusCode, std::string error)
{
    // The body and headers stay as they are; callers that want the body gone call DropBody first.
    m_statusCode = statusCode;
    m_succeeded = false;
    m_error = std::move(error);
    m_done = true;
}
