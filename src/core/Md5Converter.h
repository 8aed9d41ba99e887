#pragma once
#include <string>

// MD5 digests of text, as 32 lower-case hexadecimal digits.
class Md5Converter {
public:
    // Of the input's ASCII bytes: every character outside ASCII counts as one
    // "?" (two for characters beyond the 16-bit range, which take two UTF-16 units).
    static std::string CreateMD5(const std::string& input);
};
