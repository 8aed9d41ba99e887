#pragma once
#include <string>

// Version 4 GUIDs as lower-case hyphenated text ("9f1c...-4...-a...").
class Guid {
public:
    static std::string NewGuidText();
};
