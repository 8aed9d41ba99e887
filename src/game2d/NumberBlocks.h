#pragma once
#include <array>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Color.h"

// The 50 x 50 pixel blocks of the number tiles: a cell's number drawn from
// the digit images over transparent black, inside a border. A block depends
// only on its number, so each is built once and then copied into the tiles.
//
// Numbers below 100 use the 14 x 20 images, three-digit numbers their 8 x 12
// forms ("number_zero_small", ..., or the large images reduced when those are
// missing), and numbers from 1000 on get the border only. A digit image that
// cannot be read draws as an empty box.
class NumberBlocks {
public:
    static constexpr int BlockPixels = 50;
    static constexpr int DigitWidth = 14, DigitHeight = 20;
    static constexpr int SmallDigitWidth = 8, SmallDigitHeight = 12;
    static constexpr std::array<const char*, 10> DigitNames = {
        "number_zero", "number_one", "number_two", "number_three", "number_four",
        "number_five", "number_six", "number_seven", "number_eight", "number_nine"};
    static constexpr const char* SmallSuffix = "_small";

    // Where one digit of a number goes in its block (x from the left, y from the bottom).
    struct DigitBox {
        int digit = 0;
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const DigitBox&, const DigitBox&) = default;
    };
    // Empty below 1 and from 1000 on.
    static std::vector<DigitBox> DigitBoxes(int number);

    // Digit texels bottom row first, DigitWidth x DigitHeight (small: 8 x 12).
    using Digits = std::array<std::vector<Color32>, 10>;

    // Reads the digit images from the package.
    static NumberBlocks Load(Color32 borderColor, int borderWidth);
    NumberBlocks(Digits digits, Digits smallDigits, Color32 borderColor, int borderWidth);

    // The block of a number, BlockPixels x BlockPixels texels bottom row first.
    // Valid until the next call that builds a block.
    std::span<const Color32> Block(int number);

private:
    std::vector<Color32> Build(int number) const;

    Digits m_digits;
    Digits m_smallDigits;
    Color32 m_borderColor;
    int m_borderWidth = 1;
    std::unordered_map<int, std::vector<Color32>> m_blocks;
};
