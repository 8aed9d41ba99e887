/*
 * Maps typed values onto the shared settings store. Booleans and string lists are encoded as text
 * and pass through GetString and SetString, while integers use the store's own integer calls. A
 * list is one string under one key, so writing it replaces the whole list.
 */
#include "src/core/PrefsStore.h"

#include "engine/io/SettingsStore.h"

bool PrefsStore::Exists(const std::string& key) { return SettingsStore::Shared().HasKey(key); }

std::string PrefsStore::GetString(const std::string& key) { return SettingsStore::Shared().GetString(key); }

void PrefsStore::SetString(const std::string& key, const std::string& value)
{
    SettingsStore::Shared().SetString(key, value);
}

bool PrefsStore::GetBool(const std::string& key) { return GetString(key) == "1"; }

void PrefsStore::SetBool(const std::string& key, bool value) { SetString(key, value ? "1" : "0"); }

int PrefsStore::GetInt(const std::string& key) { return SettingsStore::Shared().GetInt(key); }

void PrefsStore::SetInt(const std::string& key, int value) { SettingsStore::Shared().SetInt(key, value); }

std::vector<std::string> PrefsStore::GetStringList(const std::string& key)
{
    const std::string text = GetString(key);
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(s_listSeparator, start);
        // The last item may lack its newline; it then runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        // "a\n\nb\n" gives "a" and "b": the empty stretch between the newlines is skipped.
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + s_listSeparator.size();
    }
    return items;
}

void PrefsStore::SetStringList(const std::string& key, const std::vector<std::string>* list)
{
    if (list) SetStringList(key, *list);
}

void PrefsStore::SetStringList(const std::string& key, const std::vector<std::string>& list)
{
    std::string text;
    // Items must not contain a newline, since reading would split them there. An empty list is
    // stored as "".
    for (const std::string& item : list) text += item + s_listSeparator;
    SetString(key, text);
}

void PrefsStore::Clear() { SettingsStore::Shared().DeleteAll(); }
