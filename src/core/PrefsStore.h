#pragma once
#include <string>
#include <vector>

// Typed values over the game's settings store: booleans as "1"/"0", integers,
// strings, and string lists with every item followed by a newline. A missing
// key reads as "", 0, false or an empty list. Every write goes through to the
// store at once.
class PrefsStore {
public:
    static inline const std::string s_listSeparator = "\n";

    static bool Exists(const std::string& key);

    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);

    // True only for the stored text "1" exactly.
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);

    static int GetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);

    // Empty items are dropped when reading.
    static std::vector<std::string> GetStringList(const std::string& key);
    // No list (nullptr) changes nothing.
    static void SetStringList(const std::string& key, const std::vector<std::string>* list);
    static void SetStringList(const std::string& key, const std::vector<std::string>& list);

    // Erases every key of the store.
    static void Clear();
};
