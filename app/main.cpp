/*
 * Turns the command line into options, points the game's folders at them and hands over to
 * RunGame, whose result becomes the exit code.
 */
#include "app/AppIdentity.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/io/Folders.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    AppIdentity::Apply();
    const CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        // A failed parse goes to stderr with code 2, while requested help goes to stdout with 0.
        std::fprintf(stderr, "%s\n%s\n", parsed.error.c_str(), UsageText());
        return 2;
    }
    const GameOptions& options = *parsed.options;
    if (options.showHelp) {
        std::printf("%s\n", UsageText());
        return 0;
    }
    if (!options.dataDir.empty()) {
        Folders::SetPersistentDataPath(options.dataDir);
        // The cache is emptied at start: with a folder of its own run, it lives inside it.
        Folders::SetTemporaryCachePath(options.dataDir + "/.cache");
    }
#ifdef MONDRAKE_DEFAULT_PACKAGE_DIR
    // Set first, so that a packageDir from the command line replaces it.
    Folders::SetPackagePath(MONDRAKE_DEFAULT_PACKAGE_DIR);
#endif
    if (!options.packageDir.empty()) Folders::SetPackagePath(options.packageDir);
    return RunGame(options);
}
