/*
 * Decides by inspecting characters alone whether a name or relative url may go into a path; the
 * file system is not consulted.
 */
#include "src/data/PathChecks.h"

namespace {
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}
}  // namespace

bool PathChecks::IsPlainName(std::string_view name)
{
    // The empty test comes first because front() needs a character.
    if (name.empty() || name.size() > MaxNameLength || name.front() == '.') return false;
    for (char c : name)
        if (!IsNameCharacter(c)) return false;
    return true;
}

bool PathChecks::IsSafeRelativeUrl(std::string_view url)
{
    if (url.empty() || url.front() == '/') return false;
    if (url.find('\\') != std::string_view::npos || url.find('\0') != std::string_view::npos) return false;
    const std::size_t firstSlash = url.find('/');
    // Without a slash the whole url is examined; "img/a:b" passes, as its colon comes later.
    if (url.substr(0, firstSlash).find(':') != std::string_view::npos) return false;   // "http:", "file:", "C:"
    std::size_t start = 0;
    while (start <= url.size()) {
        const std::size_t end = url.find('/', start);
        const std::string_view segment = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only a whole segment counts: "a/../b" is refused, "a/..b" is not.
        if (segment == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}
