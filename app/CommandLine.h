#pragma once
#include <optional>
#include <string>
#include <vector>

// What the command line asks of a run.
struct GameOptions {
    bool headless = false;          // no window: the offscreen context, a fixed frame time
    int frames = -1;                // stop after this many frames; -1 runs until quit
    std::string dataDir;            // persistent data folder; empty: the default
    std::string serverUrl;          // content server base address; empty: packaged catalogue only
    int widthPixels = 540;
    int heightPixels = 960;
    float dpi = 0.0f;               // 0: ask the display
    std::string screenshotPath;     // a PNG of the last frame
    std::string packageDir;         // the packaged assets; empty: the build's package folder
    std::string openPictureId;      // open this catalogue picture straight away
    std::string sceneName;          // a registered scene that replaces the library once start-up has reached it
    bool showConsole = false;       // the on-screen log console from the start, for developers
    bool verbose = false;           // debug and info lines on the console too, not only in the log file
    bool untilLibrary = false;      // quit once the library's first frame is drawn, saying "ready" on standard output
    bool showHelp = false;
};

struct CommandLineResult {
    std::optional<GameOptions> options;
    std::string error;              // one line, when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);
const char* UsageText();
