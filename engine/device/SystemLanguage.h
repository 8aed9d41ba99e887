#pragma once
#include <string>

// The device's language and region as a tag "ll-RR" ("en-US", "de-DE"); a
// language with no region is just "ll". Never empty: "en-US" when the device
// does not say.
class SystemLanguage {
public:
    virtual ~SystemLanguage() = default;
    virtual std::string Language() const = 0;
};
