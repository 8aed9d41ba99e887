#pragma once
#include <string_view>

// The languages a device can report, as the platform names them. Chinese
// stands for a device that says Chinese without saying which script.
enum class DeviceLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
    Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hindi, Hungarian,
    Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Malay, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    Unknown
};

// The language of a tag "ll", "ll-RR" or "ll-Script-RR" ("_" counts as "-").
// Chinese takes its script from the tag or, failing that, from its region:
// Taiwan, Hong Kong and Macao write traditional characters, the rest simplified.
// A language outside the list is Unknown.
DeviceLanguage DeviceLanguageFromTag(std::string_view tag);
