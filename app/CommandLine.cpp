/*
 * Turns the argument list into a GameOptions, or into a single error line with no options at all.
 * One pass runs from left to right and stops at the first argument it cannot accept. An option
 * given twice keeps its later value, and a help request only sets a flag, so a bad argument after
 * it still ends in an error.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {
bool ParseInt(const std::string& text, int& value)
{
    // from_chars skips no spaces and takes no plus sign. Comparing its end pointer refuses
    // trailing text: "12px" stops after 12 and fails. Empty or overflowing text fails through the
    // error code.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x, so "540x960" gives 540 and 960, while "1x2x3" leaves "2x3" for the
    // height and fails.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= 16384 && height <= 16384;
}
}  // namespace

const char* UsageText()
{
    return "usage: mondrake [--headless] [--frames N] [--data-dir DIR] [--server URL] [--size WxH] [--dpi N] "
           "[--screenshot FILE] [--package-dir DIR] [--open ID] [--scene NAME] [--console] [--verbose] [--until-library]";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments)
{
    GameOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Steps i onto the option's value, so the loop does not read it again as an option. A
        // missing or empty value counts as a failure.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return !out.empty();
        };
        std::string text;
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--console") {
            options.showConsole = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else if (option == "--until-library") {
            options.untilLibrary = true;
        } else if (option == "--help" || option == "-h") {
            options.showHelp = true;
        } else if (option == "--frames") {
            if (!value(text) || !ParseInt(text, options.frames) || options.frames < 0)
                return {std::nullopt, "mondrake: --frames needs a whole number of frames, 0 or more"};
        } else if (option == "--data-dir") {
            if (!value(options.dataDir)) return {std::nullopt, "mondrake: --data-dir needs a folder"};
        } else if (option == "--server") {
            if (!value(options.serverUrl)) return {std::nullopt, "mondrake: --server needs a base address"};
            // The value is not empty here, so back() has a character to look at.
            if (options.serverUrl.back() != '/') options.serverUrl.push_back('/');
        } else if (option == "--size") {
            if (!value(text) || !ParseSize(text, options.widthPixels, options.heightPixels))
                return {std::nullopt, "mondrake: --size needs WIDTHxHEIGHT in pixels, for example 540x960"};
        } else if (option == "--dpi") {
            int dpi = 0;
            // Zero is refused because GameOptions uses it for "ask the display".
            if (!value(text) || !ParseInt(text, dpi) || dpi <= 0)
                return {std::nullopt, "mondrake: --dpi needs a positive whole number"};
            options.dpi = static_cast<float>(dpi);
        } else if (option == "--screenshot") {
            if (!value(options.screenshotPath)) return {std::nullopt, "mondrake: --screenshot needs a file name"};
        } else if (option == "--package-dir") {
            if (!value(options.packageDir)) return {std::nullopt, "mondrake: --package-dir needs a folder"};
        } else if (option == "--open") {
            if (!value(options.openPictureId)) return {std::nullopt, "mondrake: --open needs a picture id"};
        } else if (option == "--scene") {
            if (!value(options.sceneName)) return {std::nullopt, "mondrake: --scene needs a scene name"};
        } else {
            return {std::nullopt, "mondrake: unknown option \"" + option + "\""};
        }
    }
    return {options, {}};
}
