/*
 * Holds two independent text helpers. Fill walks the format once with a cursor that the number and
 * space readers move forward, and drops its partial output on the first error. ToUpper decodes one
 * code point at a time, raises it and encodes it again. Neither logs, so the caller must report a
 * failed Fill.
 */
#include "src/ui/localisation/CompositeFormat.h"

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cstdint>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `at`; empty when there are none or too many to be an index or width.
std::optional<int> ReadNumber(std::string_view text, std::size_t& at)
{
    // Six digits keep the value at 999999 or below, so the int sum cannot overflow. The cursor
    // moves past the digits even when there are too many.
    constexpr std::size_t MaxDigits = 6;
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == start || at - start > MaxDigits) return std::nullopt;
    int value = 0;
    for (std::size_t i = start; i < at; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

void SkipSpaces(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') ++at;
}

// One code point from UTF-8 at `at`, which moves past it; empty (and one byte
// on) for a byte that does not start a well-formed sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The high bits of the lead byte give the length: 110 means two bytes, 1110 three, 11110 four.
    // A stray continuation byte gives 0, and a sequence cut off by the end of the text is refused
    // with it.
    const int length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For "ü" (C3 BC) the lead leaves 3, and (3 << 6) | 0x3C gives 0xFC.
    char32_t point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is given up, so the byte that broke the sequence can still start
            // a character of its own.
            ++at;
            return std::nullopt;
        }
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points beyond Unicode are no characters.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 AF would decode to 0x2F, below the 0x80 that two bytes must reach, so they are
    // refused.
    if (point < Smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return point;
}

// The reverse of DecodeUtf8: 0xDC ("Ü") becomes 0xC0 | 3 and 0x80 | 0x1C, the bytes C3 9C.
void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Skips continuation bytes (10xxxxxx), so "grün" counts as 4 although it takes 5 bytes. A
// combining mark counts as one more.
std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The C library's Unicode case tables, whatever locale the process runs in;
// null when the C library has no UTF-8 locale, and then only ASCII is raised.
locale_t Utf8Locale()
{
    // Created on the first call and kept for the whole run, so later calls reuse it.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}
}  // namespace

std::optional<std::string> CompositeFormat::Fill(std::string_view format, const std::vector<std::string>& texts)
{
    std::string out;
    std::size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        // A placeholder's own closing brace is consumed further down, so a brace met here is half
        // of "}}" or an error.
        if (c == '}') {
            if (at + 1 < format.size() && format[at + 1] == '}') {
                out += '}';
                at += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '{') {
            out += '{';
            at += 2;
            continue;
        }

        // The index must follow the brace directly: "{}", "{ 0}" and "{-1}" all fail, while spaces
        // after the number are allowed.
        ++at;
        const std::optional<int> index = ReadNumber(format, at);
        if (!index || static_cast<std::size_t>(*index) >= texts.size()) return std::nullopt;
        SkipSpaces(format, at);
        int width = 0;
        bool padRight = false;
        if (at < format.size() && format[at] == ',') {
            ++at;
            SkipSpaces(format, at);
            if (at < format.size() && format[at] == '-') {
                padRight = true;
                ++at;
            }
            const std::optional<int> parsedWidth = ReadNumber(format, at);
            if (!parsedWidth) return std::nullopt;
            width = *parsedWidth;
            SkipSpaces(format, at);
        }
        // Skips to the first closing brace, so a format part cannot contain an escaped one.
        if (at < format.size() && format[at] == ':') {
            while (at < format.size() && format[at] != '}') ++at;   // a format means nothing to a text
        }
        if (at >= format.size() || format[at] != '}') return std::nullopt;
        ++at;

        const std::string& text = texts[static_cast<std::size_t>(*index)];
        const std::size_t length = CodePointCount(text);
        // Width is a minimum in code points, not bytes, and longer text is not cut. "{0,6}" with
        // "grün" puts two spaces before it, "{0,-6}" two after it. The length test comes first
        // because the unsigned difference would otherwise wrap.
        const std::string padding(length < static_cast<std::size_t>(width) ? width - length : 0, ' ');
        out += padRight ? text + padding : padding + text;
    }
    return out;
}

std::string CompositeFormat::ToUpper(std::string_view utf8)
{
    const locale_t locale = Utf8Locale();
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        const std::optional<char32_t> point = DecodeUtf8(utf8, at);
        if (!point) {
            // A failed decode moves on by exactly one byte, so copying that byte loses nothing.
            out += utf8[start];
            continue;
        }
        // The mapping is one code point to one, so a letter whose capital form needs two, such as
        // "ß" to "SS", is not expanded.
        char32_t upper = *point;
        if (locale != static_cast<locale_t>(nullptr))
            upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(*point), locale));
        else if (*point < 0x80)
            upper = static_cast<char32_t>(std::toupper(static_cast<int>(*point)));
        AppendUtf8(out, upper);
    }
    return out;
}
