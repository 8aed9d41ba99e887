#pragma once
#include <string_view>

// Catalogue ids become file names and catalogue urls become paths, and both
// come from outside (the packaged file, the content server, a saved record).
// These checks decide whether such a name may be used to build a path.
class PathChecks {
public:
    static constexpr std::size_t MaxNameLength = 200;   // leaves room for ".png.vox" within a file name's 255 bytes

    // Letters, digits, '.', '_' and '-' only (ASCII), not starting with '.', 1 to MaxNameLength characters.
    static bool IsPlainName(std::string_view name);
    // A relative path: not empty, not starting with '/', no scheme or drive ("x:" in
    // the first segment), no ".." segment, no backslash, no NUL.
    static bool IsSafeRelativeUrl(std::string_view url);
};
