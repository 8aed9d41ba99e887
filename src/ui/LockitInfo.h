#pragma once
#include "engine/core/Component.h"
#include "src/ui/localisation/DeviceLanguage.h"

#include <map>
#include <string>
#include <vector>

// An older localisation table that the game no longer creates: entries of
// named values, where "key" names the entry, "id" is skipped and every other
// name is a system language with the entry's text in it. A lookup answers the
// text of the current system language, else the English one, else the key.
class LockitInfo : public Component {
public:
    using Entry = std::map<std::string, std::string>;

    std::map<std::string, std::map<DeviceLanguage, std::string>> m_dict;
    int Version = 0;

    void Init(const std::vector<Entry>& entries);
    std::string GetString(const std::string& key) const;
    std::string GetString(const std::string& key, DeviceLanguage language) const;
};
