/*
 * Takes a link apart by hand and returns its host and query values as a map. SplitLink checks the
 * scheme, the slashes and the absence of white space and cuts out host and query; Parse then
 * compares the host, case included, and splits the query. An accepted link without a query still
 * gives a map, holding the host alone.
 */
#include "src/core/DeepLinkWrapper.h"

#include "engine/core/Log.h"

#include <cctype>

namespace {
constexpr const char* AppHost = "main";

bool IsSchemeChar(char c)
{
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

struct LinkParts {
    std::string host;
    std::string query;   // without the leading "?", empty when none
};

// scheme "://" [userinfo "@"] host [":" port] [path] ["?" query] ["#" fragment]
std::optional<LinkParts> SplitLink(const std::string& link)
{
    const std::size_t colon = link.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0]))) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(link[i])) return std::nullopt;
    // When the colon is the last character, compare starts exactly at the end of the text, which
    // is allowed and yields a mismatch.
    if (link.compare(colon + 1, 2, "//") != 0) return std::nullopt;
    for (char c : link)
        if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;

    const std::size_t authorityStart = colon + 3;
    const std::size_t authorityEnd = link.find_first_of("/?#", authorityStart);
    std::string authority = link.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos
                                                                                         : authorityEnd - authorityStart);
    // User info goes before the port: in "user:pw@main" the last colon belongs to the user info,
    // and cutting there first would leave "user" as the host.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const std::size_t port = authority.rfind(':'); port != std::string::npos) authority.erase(port);
    if (authority.empty()) return std::nullopt;

    LinkParts parts{authority, {}};
    if (authorityEnd == std::string::npos) return parts;
    const std::size_t question = link.find('?', authorityEnd);
    const std::size_t hash = link.find('#', authorityEnd);
    if (question != std::string::npos && (hash == std::string::npos || question < hash))
        parts.query = link.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
    return parts;
}
}  // namespace

std::optional<std::map<std::string, std::string>> DeepLinkWrapper::Parse(const std::optional<std::string>& par)
{
    Log::Info("DeepLink: " + par.value_or(""));
    if (!par || par->empty()) return std::nullopt;
    const std::optional<LinkParts> parts = SplitLink(*par);
    if (!parts || parts->host != AppHost) return std::nullopt;

    std::map<std::string, std::string> result{{"host", parts->host}};
    std::string query;
    for (char c : parts->query)
        if (c != '?') query.push_back(c);
    std::size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', start);
        // The last piece ends at the text's end, which puts start one past the size and stops the
        // loop.
        if (end == std::string::npos) end = query.size();
        const std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t first = piece.find('=');
            const std::string key = piece.substr(0, first);
            std::string value;
            if (first != std::string::npos) {
                const std::size_t second = piece.find('=', first + 1);
                // A second "=" ends the value: "a=b=c" gives "a" the value "b".
                value = piece.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            }
            result.emplace(key, value);   // keeps the first entry of a key, and the host
        }
        start = end + 1;
    }
    return result;
}
