// The command line: the input's zero bytes split it into arguments.
#include "fuzz/FuzzSupport.h"

#include "app/CommandLine.h"

// Parses the arguments cut from the input and requires exactly one of options and error text, with
// any accepted window size above zero.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    std::vector<std::string> arguments;
    // Gives back() an element to fill; empty input stays without arguments, while one zero byte
    // makes two empty ones.
    if (size > 0) arguments.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back().push_back(static_cast<char>(data[i]));
    }
    const CommandLineResult result = ParseCommandLine(arguments);
    Fuzz::Require(result.options.has_value() != !result.error.empty(), "a command line gave both options and an error, or neither");
    if (result.options) {
        Fuzz::Require(result.options->widthPixels > 0 && result.options->heightPixels > 0, "a window size of 0 was taken");
    }
    return 0;
}
