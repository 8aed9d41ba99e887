// The localisation document: the table built from it and every key looked up
// with the locales whose fall-backs differ (exact, shortened, three letters,
// Arabic clean-up, underscores, the default).
#include "fuzz/FuzzSupport.h"

#include "src/ui/localisation/NewLockitInfo.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    constexpr std::array<std::string_view, 9> Locales = {"en-US", "fr-CA", "pt_BR", "ar", "ar-SA", "fil", "zhTW", "", "-"};
    NewLockitInfo table;
    table.Build(Fuzz::Text({data, size}));
    for (const std::string& key : table.Keys()) {
        for (std::string_view locale : Locales) table.Item(key, locale);
        if (const NewLockitInfo::LocaleTexts* texts = table.Texts(key))
            for (const auto& [locale, text] : *texts) {
                table.Item(key, locale);
                NewLockitInfo::ArabicCleanUp(text);
            }
    }
    table.Item(Fuzz::Text({data, size}), "en-US");
    return 0;
}
