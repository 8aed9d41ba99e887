#include "src/ui/localisation/NewLockitInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Xml.h"

#include <algorithm>
#include <functional>

namespace {
constexpr std::string_view DefaultLocale = "en-US";
constexpr std::string_view ArabicLocale = "ar";

// Visits the elements under `top` (not `top` itself) in document order until
// `visit` answers false. `skip` leaves out an element and everything in it.
// An explicit stack, so a deeply nested document cannot overflow ours.
void ForEachDescendant(const XmlElement& top, const std::function<bool(const XmlElement&)>& visit,
                       const XmlElement& skip = {})
{
    std::vector<XmlElement> pending;
    const std::vector<XmlElement> children = top.Children();
    pending.assign(children.rbegin(), children.rend());
    while (!pending.empty()) {
        const XmlElement element = pending.back();
        pending.pop_back();
        if (skip.IsValid() && element == skip) continue;
        if (!visit(element)) return;
        const std::vector<XmlElement> inner = element.Children();
        pending.insert(pending.end(), inner.rbegin(), inner.rend());
    }
}

XmlElement FirstDescendant(const XmlElement& top, std::string_view name, const XmlElement& skip = {})
{
    XmlElement found;
    ForEachDescendant(
        top,
        [&](const XmlElement& element) {
            if (element.Name() != name) return true;
            found = element;
            return false;
        },
        skip);
    return found;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Shortens a locale one step: "zh-Hant-TW" -> "zh-Hant" -> "zh"; "deDE" -> "de".
std::string Shorten(const std::string& locale)
{
    const std::size_t lastHyphen = locale.rfind('-');
    if (lastHyphen != std::string::npos) return locale.substr(0, lastHyphen);
    return locale.substr(0, 2);
}
}  // namespace

bool NewLockitInfo::Build(std::string_view documentText)
{
    m_dict.clear();
    XmlDocument document;
    if (!document.Parse(documentText)) {
        Log::Warning("localisation: the localisation document is not well-formed XML; every text shows its key");
        return false;
    }

    // The root element itself may be a pair, so it takes part in the walk too.
    std::vector<XmlElement> pairs;
    const XmlElement root = document.Root();
    if (root.Name() == "TextPair") pairs.push_back(root);
    ForEachDescendant(root, [&](const XmlElement& element) {
        if (element.Name() == "TextPair") pairs.push_back(element);
        return true;
    });

    int pairNumber = 0;
    for (const XmlElement& pair : pairs) {
        ++pairNumber;
        const XmlElement value = FirstDescendant(pair, "Value");
        // Looking for the key outside the texts keeps a pair that lacks its own
        // Key from taking a locale name ("en-US") for its key.
        const XmlElement keyElement = FirstDescendant(pair, "Key", value);
        if (!keyElement.IsValid() || !value.IsValid()) {
            Log::Warning("localisation: TextPair " + std::to_string(pairNumber) + " has no " +
                         (keyElement.IsValid() ? "Value" : "Key") + "; it is skipped");
            continue;
        }
        const std::string key = keyElement.InnerText();

        LocaleTexts texts;
        int textNumber = 0;
        ForEachDescendant(value, [&](const XmlElement& text) {
            if (text.Name() != "Text") return true;
            ++textNumber;
            const XmlElement locale = FirstDescendant(text, "Key");
            const XmlElement body = FirstDescendant(text, "Value");
            if (!locale.IsValid() || !body.IsValid()) {
                Log::Warning("localisation: text " + std::to_string(textNumber) + " of key \"" + key + "\" has no " +
                             (locale.IsValid() ? "Value" : "Key") + "; it is skipped");
                return true;
            }
            const std::string localeName = locale.InnerText();
            // A locale given twice keeps its first place and takes the later text.
            auto existing = std::find_if(texts.begin(), texts.end(),
                                         [&](const auto& entry) { return entry.first == localeName; });
            if (existing != texts.end())
                existing->second = body.InnerText();
            else
                texts.emplace_back(localeName, body.InnerText());
            return true;
        });
        // A key repeated later takes the later pair's texts as a whole.
        m_dict[key] = std::move(texts);
    }
    Log::Info("localisation: " + std::to_string(m_dict.size()) + " keys read");
    return true;
}

const NewLockitInfo::LocaleTexts* NewLockitInfo::Texts(const std::string& key) const
{
    const auto entry = m_dict.find(key);
    return entry == m_dict.end() ? nullptr : &entry->second;
}

std::vector<std::string> NewLockitInfo::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_dict.size());
    for (const auto& entry : m_dict) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string NewLockitInfo::Item(const std::string& key, std::string_view requestedLocale) const
{
    const LocaleTexts* texts = Texts(key);
    if (texts == nullptr) return key;

    std::string locale(requestedLocale);
    std::replace(locale.begin(), locale.end(), '_', '-');

    const auto named = [&](std::string_view name) {
        return std::find_if(texts->begin(), texts->end(), [&](const auto& entry) { return entry.first == name; });
    };
    const auto exact = named(locale);
    if (exact != texts->end() && !exact->second.empty())
        return locale == ArabicLocale ? ArabicCleanUp(exact->second) : exact->second;

    // Only the first locale that matches a shortened form is tried; when its
    // text is empty the next, shorter form gets its chance.
    while (locale.size() > 3) {
        locale = Shorten(locale);
        const auto match = std::find_if(texts->begin(), texts->end(),
                                        [&](const auto& entry) { return StartsWith(entry.first, locale); });
        if (match != texts->end() && !match->second.empty())
            return locale == ArabicLocale ? ArabicCleanUp(match->second) : match->second;
    }

    const auto fallback = named(DefaultLocale);
    if (fallback != texts->end() && !fallback->second.empty()) return fallback->second;
    return key;
}

std::string NewLockitInfo::ArabicCleanUp(std::string text)
{
    // In this order: each replacement works on what the earlier ones left.
    ReplaceAll(text, "[[[", "");
    ReplaceAll(text, "]]]", "");
    ReplaceAll(text, ">/b<", "<b>");
    ReplaceAll(text, ">b<", "</b>");
    ReplaceAll(text, "//:https", "https://");
    return text;
}
