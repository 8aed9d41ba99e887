#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One match of a Regex in a text: where it stands (bytes of the UTF-8 text),
// what it matched, and its numbered and named groups. A group that took no
// part in the match reads as none.
class RegexMatch {
public:
    std::size_t Index() const { return m_index; }
    std::size_t Length() const { return m_value.size(); }
    const std::string& Value() const { return m_value; }
    std::optional<std::string> Group(std::size_t number) const;
    std::optional<std::string> Group(std::string_view name) const;

private:
    friend class Regex;
    std::size_t m_index = 0;
    std::string m_value;
    std::vector<std::optional<std::string>> m_groups;   // 1 .. n, without the whole match
    std::vector<std::pair<std::string, std::size_t>> m_names;
};

// A regular expression over UTF-8 text, with Perl's syntax and named groups
// "(?<name>...)"; \w and the other classes know Unicode letters. A pattern
// that does not compile is logged once and then matches nothing. Text that is
// not valid UTF-8 is searched all the same: a match never spans a bad byte.
class Regex {
public:
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool IsValid() const { return m_code != nullptr; }
    // The first match, or none.
    std::optional<RegexMatch> Match(std::string_view text) const;
    // Every match from left to right, none overlapping; an empty match moves
    // the search on by one character.
    std::vector<RegexMatch> Matches(std::string_view text) const;

private:
    std::optional<RegexMatch> MatchFrom(std::string_view text, std::size_t start) const;

    struct Code;
    std::unique_ptr<Code> m_code;
};
