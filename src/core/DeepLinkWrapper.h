#pragma once
#include <map>
#include <optional>
#include <string>

// Links that open the app ("scheme://main?key=value&..."). Only links whose
// host is exactly "main" are the app's.
class DeepLinkWrapper {
public:
    static inline std::string DeepLink;

    static void Init() {}

    // "host" -> the host, then one entry per query piece: the text before its
    // first "=" -> the text up to a second "=" (or the end). Percent escapes
    // stay as written. A piece without "=" gives its key with an empty value,
    // the first of two equal keys wins, and the host entry is never replaced.
    // Empty when the text is not an absolute link or its host is not "main".
    static std::optional<std::map<std::string, std::string>> Parse(const std::optional<std::string>& par);
};
