#pragma once
#include <string>

// Opens web pages and store pages in the device's browser. A page that
// cannot be opened is told to the player with the no-internet dialog, the
// game's message for whatever is out of reach.
class BrowserWrapper {
public:
    static void OpenUrl(const std::string& url);
};
