// digit-gen: writes the digit images and the cell outline of the 2D game's
// number tiles into a package folder's "textures" folder, and the number
// pictures of the 3D game's cubes into its "Textures/Black" and "Textures/Grey".
#include "tools/digits/DigitGlyphs.h"

#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {
constexpr int UsageStatus = 2;
// Indexed by the digit itself, so the order must stay zero to nine.
constexpr std::array<const char*, 10> Names = {"number_zero", "number_one", "number_two", "number_three", "number_four",
                                               "number_five", "number_six", "number_seven", "number_eight", "number_nine"};

bool Write(const std::string& path, const RgbaImage& image)
{
    const std::vector<std::uint8_t> png = EncodePng(image);
    // An empty encoding counts as a failure, so no empty file replaces an existing one.
    if (png.empty() || !Files::ReplaceAtomically(path, png)) {
        std::fprintf(stderr, "digit-gen: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: digit-gen --out PACKAGE_DIR\n");
        return UsageStatus;
    }
    const std::string folder = std::string(argv[2]) + "/textures";
    // A folder that cannot be made ends the run at once, unlike a failed image, which lets the
    // others go on.
    if (!Files::CreateDirectory(folder)) return 1;
    bool ok = true;
    for (int digit = 0; digit < 10; ++digit) {
        const std::string name = folder + "/" + Names[static_cast<std::size_t>(digit)];
        // Write stands before ok on purpose: with the operands swapped, the first failure would
        // short-circuit and skip the images that follow.
        ok = Write(name + ".png", DigitGlyphs::Digit(digit, false)) && ok;
        ok = Write(name + "_small.png", DigitGlyphs::Digit(digit, true)) && ok;
    }
    ok = Write(folder + "/grid_cell.png", DigitGlyphs::GridCell()) && ok;

    // Each name is also the folder name below "Textures".
    const struct { const char* name; std::uint8_t ink; } inks[] = {{"Black", DigitGlyphs::BlackInk},
                                                                  {"Grey", DigitGlyphs::GreyInk}};
    for (const auto& ink : inks) {
        const std::string cubes = std::string(argv[2]) + "/Textures/" + ink.name;
        if (!Files::CreateDirectory(cubes)) return 1;
        // The second ink reuses the glyphs drawn during the first, so only the assembling is
        // repeated. Each ink gives 255 files.
        for (int number = 1; number <= DigitGlyphs::CubeNumberMax; ++number)
            ok = Write(cubes + "/" + std::to_string(number) + ".png", DigitGlyphs::CubeNumber(number, ink.ink)) && ok;
    }
    // One failed write anywhere makes the exit status 1, though the other files stay in place.
    return ok ? 0 : 1;
}
