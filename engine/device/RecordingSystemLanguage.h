#pragma once
#include "engine/device/SystemLanguage.h"

#include <string>
#include <utility>

// Answers the tag a test sets; "en-US" until then.
class RecordingSystemLanguage : public SystemLanguage {
public:
    std::string Language() const override { return m_language; }
    void SetLanguage(std::string tag) { m_language = std::move(tag); }
private:
    std::string m_language = "en-US";
};
