/*
 * Checks and builds the names under which pictures are saved.
 */
#include "engine/device/Gallery.h"

bool Gallery::IsSafeName(std::string_view name)
{
    if (name.empty() || name == ".") return false;
    // The length 3 is needed because a view made from the bare literal would end before the NUL.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::string Gallery::FileNameFor(std::string_view fileNamePattern, int number)
{
    constexpr std::string_view Placeholder = "{0}";
    std::string name;
    for (;;) {
        const std::size_t at = fileNamePattern.find(Placeholder);
        // Without a placeholder left, this takes the whole rest. "Capture_{0}.jpg" with 2 grows as
        // "Capture_", "2", ".jpg".
        name += fileNamePattern.substr(0, at);
        if (at == std::string_view::npos) return name;
        name += std::to_string(number);
        fileNamePattern.remove_prefix(at + Placeholder.size());
    }
}
