/*
 * Paints the square texel blocks that show a cell's number, and keeps each one for reuse. Load
 * reads the ten digit images and whichever small forms exist, and the constructor fills the
 * missing small forms by shrinking the large ones. Block looks a number up in m_blocks and calls
 * Build on a miss; Build asks DigitBoxes for the layout, copies the digits in and draws the border
 * last. Block changes the cache without a lock of its own, so callers on several threads have to
 * take turns.
 */
#include "src/game2d/NumberBlocks.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Texture2D.h"
#include "src/game2d/PackageImages.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {
// The first number with four digits, for which DigitBoxes has no layout.
constexpr int DigitsLimit = 1000;

// Box-filters a large digit into the small box. Colour is weighted by
// coverage so the edges of a dark digit do not turn grey.
std::vector<Color32> Reduce(const std::vector<Color32>& large)
{
    // Each small texel covers 14/8 = 1.75 by 20/12 = 1.67 large ones. For x = 1 the span is 1.75
    // to 3.5, so large columns 1, 2 and 3 count with widths 0.25, 1 and 0.5.
    constexpr int w = NumberBlocks::SmallDigitWidth, h = NumberBlocks::SmallDigitHeight;
    constexpr int lw = NumberBlocks::DigitWidth, lh = NumberBlocks::DigitHeight;
    std::vector<Color32> small(static_cast<std::size_t>(w * h), Color32{0, 0, 0, 0});
    // Input of the wrong size gives a clear box of the right size, so DrawDigit still accepts it.
    if (large.size() != static_cast<std::size_t>(lw * lh)) return small;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The source area of this texel, in large texels, with fractional edges.
            const float x0 = static_cast<float>(x) * lw / w, x1 = static_cast<float>(x + 1) * lw / w;
            const float y0 = static_cast<float>(y) * lh / h, y1 = static_cast<float>(y + 1) * lh / h;
            float area = 0.0f, alpha = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            for (int sy = static_cast<int>(y0); sy < lh && static_cast<float>(sy) < y1; ++sy) {
                const float cover_y = std::min(y1, static_cast<float>(sy + 1)) - std::max(y0, static_cast<float>(sy));
                for (int sx = static_cast<int>(x0); sx < lw && static_cast<float>(sx) < x1; ++sx) {
                    const float cover = cover_y * (std::min(x1, static_cast<float>(sx + 1)) - std::max(x0, static_cast<float>(sx)));
                    const Color32 t = large[static_cast<std::size_t>(sx + lw * sy)];
                    // The weight is opacity times covered area; a clear texel adds to the area but
                    // brings no colour.
                    const float a = t.a / 255.0f * cover;
                    area += cover;
                    alpha += a;
                    r += t.r * a;
                    g += t.g * a;
                    b += t.b * a;
                }
            }
            // A fully clear source area stays transparent black, and the divisions below never see
            // a zero.
            if (area <= 0.0f || alpha <= 0.0f) continue;
            // Adding 0.5 rounds to the nearest value, and the clamp comes before the cast because
            // converting an out-of-range float is undefined.
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            // Colour is averaged over opacity and alpha over area: a texel half covered by opaque
            // black becomes black with alpha 128.
            small[static_cast<std::size_t>(x + w * y)] = {byte(r / alpha), byte(g / alpha), byte(b / alpha), byte(alpha / area * 255.0f)};
        }
    }
    return small;
}

// Returns an empty vector when the image did not load, otherwise exactly width x height texels,
// the count that Reduce and DrawDigit insist on.
std::vector<Color32> LoadDigit(const std::string& name, int width, int height)
{
    std::shared_ptr<Texture2D> image = PackageImages::Load(name, "cells with this digit show an empty box");
    if (!image) return {};
    if (image->width() != width || image->height() != height) {
        Log::Warning("colouring: digit image \"" + name + "\" is " + std::to_string(image->width()) + " x " +
                     std::to_string(image->height()) + " texels, not " + std::to_string(width) + " x " +
                     std::to_string(height) + "; it is scaled to fit");
        image->ScaleNearest(width, height);
    }
    return image->GetPixels32();
}

// Copies a digit into its box of the block; a digit that did not load leaves the box as it is.
void DrawDigit(std::vector<Color32>& block, const std::vector<Color32>& digit, const NumberBlocks::DigitBox& box)
{
    // The copy below replaces texels, clear ones included, without blending or clipping, so a box
    // has to lie wholly inside the block.
    if (digit.size() != static_cast<std::size_t>(box.width * box.height)) return;
    for (int y = 0; y < box.height; ++y)
        std::copy_n(digit.begin() + y * box.width, box.width,
                    block.begin() + (box.x + NumberBlocks::BlockPixels * (box.y + y)));
}

void FillRect(std::vector<Color32>& block, int x, int y, int width, int height, Color32 colour)
{
    // Nothing is clipped here; the constructor's limit on the border width keeps Build's
    // rectangles inside the block.
    for (int row = y; row < y + height; ++row)
        std::fill_n(block.begin() + (x + NumberBlocks::BlockPixels * row), width, colour);
}
}  // namespace

std::vector<NumberBlocks::DigitBox> NumberBlocks::DigitBoxes(int number)
{
    // One digit is centred, with 18 texels free on both sides. Two start at 9 and 26, which leaves
    // a gap of 3. Three small ones touch each other in the lower left: 347 gives 3, then 347 % 100
    // / 10 = 4, then 7.
    if (number < 1 || number >= DigitsLimit) return {};
    if (number < 10) return {{number, 18, 15, DigitWidth, DigitHeight}};
    if (number < 100) return {{number / 10, 9, 15, DigitWidth, DigitHeight}, {number % 10, 26, 15, DigitWidth, DigitHeight}};
    return {{number / 100, 3, 9, SmallDigitWidth, SmallDigitHeight},
            {number % 100 / 10, 11, 9, SmallDigitWidth, SmallDigitHeight},
            {number % 10, 19, 9, SmallDigitWidth, SmallDigitHeight}};
}

NumberBlocks NumberBlocks::Load(Color32 borderColor, int borderWidth)
{
    Digits digits, smallDigits;
    // The position in DigitNames is the digit's value, so the order of that array matters.
    for (std::size_t d = 0; d < DigitNames.size(); ++d) {
        digits[d] = LoadDigit(DigitNames[d], DigitWidth, DigitHeight);
        const std::string smallName = std::string(DigitNames[d]) + SmallSuffix;
        // The small forms are optional: without one the large digit is reduced, which reads a little softer.
        if (Files::Exists(PackageImages::PathOf(smallName)))
            smallDigits[d] = LoadDigit(smallName, SmallDigitWidth, SmallDigitHeight);
    }
    return NumberBlocks(std::move(digits), std::move(smallDigits), borderColor, borderWidth);
}

// The border is held between 0 and half a block (25), so opposite strips can meet but not leave
// the block; 0 draws no border.
NumberBlocks::NumberBlocks(Digits digits, Digits smallDigits, Color32 borderColor, int borderWidth)
    : m_digits(std::move(digits)), m_smallDigits(std::move(smallDigits)), m_borderColor(borderColor),
      m_borderWidth(std::clamp(borderWidth, 0, BlockPixels / 2))
{
    // A digit with neither form stays empty, and DrawDigit then skips it.
    for (std::size_t d = 0; d < m_digits.size(); ++d)
        if (m_smallDigits[d].empty() && !m_digits[d].empty()) m_smallDigits[d] = Reduce(m_digits[d]);
}

std::span<const Color32> NumberBlocks::Block(int number)
{
    // Cached blocks are not dropped, so the map grows by 2500 texels for each distinct number
    // asked for.
    auto found = m_blocks.find(number);
    if (found == m_blocks.end()) found = m_blocks.emplace(number, Build(number)).first;
    return found->second;
}

std::vector<Color32> NumberBlocks::Build(int number) const
{
    std::vector<Color32> block(static_cast<std::size_t>(BlockPixels * BlockPixels), Color32{0, 0, 0, 0});
    for (const DigitBox& box : DigitBoxes(number)) {
        // The box width tells which digit set the layout was made for, so the two widths must stay
        // different.
        const bool small = box.width == SmallDigitWidth;
        DrawDigit(block, (small ? m_smallDigits : m_digits)[static_cast<std::size_t>(box.digit)], box);
    }
    // Bottom, left, top, right. A border wider than one pixel grows inwards,
    // so it never reaches into the neighbouring cells.
    const int w = m_borderWidth, far = BlockPixels - w;
    // Drawn after the digits, so the border wins where they overlap. With a width of 2, far is 48
    // and the top strip fills rows 48 and 49.
    FillRect(block, 0, 0, BlockPixels, w, m_borderColor);
    FillRect(block, 0, 0, w, BlockPixels, m_borderColor);
    FillRect(block, 0, far, BlockPixels, w, m_borderColor);
    FillRect(block, far, 0, w, BlockPixels, m_borderColor);
    return block;
}
