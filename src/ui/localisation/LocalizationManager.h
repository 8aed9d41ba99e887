#pragma once
#include "src/ui/localisation/DeviceLanguage.h"
#include "src/ui/localisation/NewLockitInfo.h"

#include <string>
#include <string_view>

// The one localisation table of the app. Init reads the document once at
// start-up with the device's locale; from then on GetString turns a key into
// the text for that locale, and a key the document lacks comes back as
// written, so plain words passed through it still read well.
class LocalizationManager {
public:
    static constexpr DeviceLanguage DefaultLanguage = DeviceLanguage::English;
    static constexpr const char* DefaultLocale = "en-US";

    // Created on first use and kept for the whole run.
    static LocalizationManager& Instance();

    // Takes the device's language and locale, then builds the table from the
    // whole document. A document that cannot be read leaves an empty table:
    // every label then shows its key.
    void Init(std::string_view documentText);

    // Carriage returns and line feeds at both ends of the key and of the text
    // are dropped; spaces and tabs stay.
    std::string GetString(std::string_view key) const;

    // Chooses fonts and right-to-left alignment.
    DeviceLanguage GetCurrentLanguage() const { return m_currentLanguage; }
    // Chooses the texts; "_" and "-" count the same.
    const std::string& GetCurrentLocale() const { return m_currentLocale; }
    const NewLockitInfo& GetTable() const { return m_newLockitInfo; }

private:
    LocalizationManager() = default;

    NewLockitInfo m_newLockitInfo;
    DeviceLanguage m_currentLanguage = DefaultLanguage;
    std::string m_currentLocale = DefaultLocale;
};
