/*
 * Compiles patterns with PCRE2 and turns its results into RegexMatch values. The constructor
 * compiles the pattern and reads its group names once; Match and Matches both search through
 * MatchFrom, which starts at a given byte offset. Matches copy the text they found, so they stay
 * usable after the searched text is gone. A pattern that failed to compile leaves m_code null, and
 * MatchFrom then answers with no match.
 */
#include "engine/core/Regex.h"

#include "engine/core/Log.h"

// Must stand before the include: it makes the plain pcre2_ names mean the 8-bit functions, which
// fit UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <utility>

// Owns the compiled pattern and frees it. Being defined here, it keeps PCRE2 out of the header.
struct Regex::Code {
    pcre2_code* code = nullptr;
    std::vector<std::pair<std::string, std::size_t>> names;
    ~Code() { pcre2_code_free(code); }
};

namespace {
std::string ErrorText(int error)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(error, buffer, sizeof buffer) < 0) return "error " + std::to_string(error);
    return reinterpret_cast<const char*>(buffer);
}

std::vector<std::pair<std::string, std::size_t>> NamesOf(const pcre2_code* code)
{
    std::uint32_t count = 0;
    std::uint32_t entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    std::vector<std::pair<std::string, std::size_t>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each entry: the group number in two bytes, then the name, zero-terminated.
        PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entrySize;
        // The high byte comes first: bytes 1 and 2 make 1 * 256 + 2 = 258.
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        names.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    return names;
}
}  // namespace

std::optional<std::string> RegexMatch::Group(std::size_t number) const
{
    if (number == 0) return m_value;
    // Group n sits at index n - 1, because m_groups leaves out the whole match.
    if (number > m_groups.size()) return std::nullopt;
    return m_groups[number - 1];
}

std::optional<std::string> RegexMatch::Group(std::string_view name) const
{
    for (const auto& [groupName, number] : m_names)
        if (groupName == name) return Group(number);
    return std::nullopt;
}

Regex::Regex(std::string_view pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!code) {
        Log::Error("core: the pattern \"" + std::string(pattern) + "\" does not compile at " + std::to_string(offset) +
                   " (" + ErrorText(error) + "); it matches nothing");
        return;
    }
    m_code = std::make_unique<Code>();
    m_code->code = code;
    m_code->names = NamesOf(code);
}

// Defaulted here rather than in the header, because unique_ptr can delete a Code only where the
// type is complete.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::optional<RegexMatch> Regex::MatchFrom(std::string_view text, std::size_t start) const
{
    // A start equal to the size is allowed, since an empty match can stand at the very end of the
    // text.
    if (!m_code || start > text.size()) return std::nullopt;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    if (!data) {
        Log::Error("core: no memory to match a pattern; nothing matches");
        return std::nullopt;
    }
    // The whole text goes in with an offset, not a cut-off rest, so that anchors, \b and
    // lookbehind still see what stands before start.
    const int result = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                                   data, nullptr);
    std::optional<RegexMatch> match;
    if (result > 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        const std::uint32_t pairs = pcre2_get_ovector_count(data);
        RegexMatch found;
        found.m_index = ovector[0];
        found.m_value = std::string(text.substr(ovector[0], ovector[1] - ovector[0]));
        for (std::uint32_t i = 1; i < pairs; ++i) {
            // The result is one more than the highest group that matched. For (a)|(b)|(c) on "b"
            // it is 3: group 1 is unset, group 2 is "b", and group 3 fails the i >= result test.
            // Groups without a part still get an empty entry, or later ones would shift to wrong
            // numbers.
            if (ovector[2 * i] == PCRE2_UNSET || static_cast<int>(i) >= result) found.m_groups.emplace_back();
            else found.m_groups.emplace_back(std::string(text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i])));
        }
        found.m_names = m_code->names;
        match = std::move(found);
    } else if (result != PCRE2_ERROR_NOMATCH) {
        Log::Error("core: matching a pattern failed (" + ErrorText(result) + "); it counts as no match");
    }
    // Matched, unmatched and failed searches all come through here; the offsets live in this
    // block, so they are read before it is freed.
    pcre2_match_data_free(data);
    return match;
}

std::optional<RegexMatch> Regex::Match(std::string_view text) const { return MatchFrom(text, 0); }

std::vector<RegexMatch> Regex::Matches(std::string_view text) const
{
    std::vector<RegexMatch> matches;
    std::size_t start = 0;
    // For a* on "baa" this finds an empty match at 0, "aa" at 1 and an empty match at 3, then
    // stops because next is 4. Without the extra step an empty match would be found at the same
    // place forever.
    while (std::optional<RegexMatch> match = MatchFrom(text, start)) {
        const std::size_t end = match->Index() + match->Length();
        std::size_t next = end;
        if (match->Length() == 0) {
            // Step over one whole UTF-8 character.
            next = end + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        }
        matches.push_back(std::move(*match));
        if (next > text.size()) break;
        start = next;
    }
    return matches;
}
