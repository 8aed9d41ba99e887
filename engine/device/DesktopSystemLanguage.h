#pragma once
#include "engine/device/SystemLanguage.h"

#include <string>
#include <string_view>

// The language of the POSIX locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, as the C library itself chooses message language.
class DesktopSystemLanguage : public SystemLanguage {
public:
    std::string Language() const override;

    // "de_DE.UTF-8" -> "de-DE", "pt_br" -> "pt-BR", "sr_RS@latin" -> "sr-RS",
    // "fr" -> "fr"; "C", "POSIX", empty or anything that is not
    // language[_REGION][.codeset][@modifier] gives "en-US".
    static std::string TagFromPosixLocale(std::string_view locale);
};
