#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Fills a composite format ("{0} of {1}") with texts, as labels that join
// several translated keys do. A placeholder is {index}, optionally with a
// width ({0,5} pads on the left, {0,-5} on the right) and a format after a
// colon, which texts ignore; "{{" and "}}" stand for single braces.
class CompositeFormat {
public:
    // Empty when the format is broken (an unmatched brace, a placeholder that
    // is no number) or names a text that is not given.
    static std::optional<std::string> Fill(std::string_view format, const std::vector<std::string>& texts);

    // Upper case over the whole of Unicode, as the device's text rules give it
    // ("grün" -> "GRÜN"). Bytes that are not UTF-8 pass unchanged.
    static std::string ToUpper(std::string_view utf8);
};
