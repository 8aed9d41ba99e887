#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The localisation table: every key with its texts by locale, read from the
// localisation document. Inside one key the locales keep the order in which
// they first stand in the document, because the shortened-locale lookup takes
// the first that matches. Texts stay exactly as written; trimming is the
// caller's business.
class NewLockitInfo {
public:
    using LocaleTexts = std::vector<std::pair<std::string, std::string>>;   // (locale, text), document order

    // Replaces the table by the pairs of `documentText`. A document that is not
    // well-formed XML leaves the table empty and answers false; pairs and texts
    // that lack their Key or Value are skipped with a warning.
    bool Build(std::string_view documentText);

    // The text of `key` for `locale`, with its fall-backs: the exact locale,
    // then ever shorter forms of it matched by prefix, then "en-US", then the
    // key itself. An empty text counts as missing at every step.
    std::string Item(const std::string& key, std::string_view locale) const;

    bool HasKey(const std::string& key) const { return m_dict.count(key) != 0; }
    const LocaleTexts* Texts(const std::string& key) const;
    std::vector<std::string> Keys() const;   // sorted, for checks over the whole document

    // Undoes the marks a right-to-left text picks up on its way through the
    // translation tools: "[[[" and "]]]" go, mirrored bold tags and "https://" are turned back.
    static std::string ArabicCleanUp(std::string text);

private:
    std::unordered_map<std::string, LocaleTexts> m_dict;
};
