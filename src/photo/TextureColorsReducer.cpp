/*
 * Trains a quantiser on a texture's own colours, then builds a second texture with each texel
 * replaced by its palette entry. The source is read twice: flipped for training, then in its own
 * order for the mapping.
 */
#include "src/photo/TextureColorsReducer.h"

#include "engine/render/Texture2D.h"
#include "src/photo/NeuQuant.h"

#include <cstdint>
#include <vector>

std::shared_ptr<Texture2D> TextureColorsReducer::Process(const Texture2D& sourceTex, int colorsCount)
{
    s_width = sourceTex.width();
    s_height = sourceTex.height();
    s_colorsCount = colorsCount;

    // Texels run bottom row first; the stream runs top row first.
    const auto source = sourceTex.Texels();
    const auto width = static_cast<std::size_t>(s_width);
    std::vector<std::uint8_t> stream;
    stream.reserve(source.size() * 3);
    // The quantiser samples by position in the stream, so another row order could give another
    // palette.
    for (int y = s_height - 1; y >= 0; --y)
        for (std::size_t x = 0; x < width; ++x) {
            const Color32 texel = source[x + width * static_cast<std::size_t>(y)];
            stream.insert(stream.end(), {texel.r, texel.g, texel.b});
        }
    // The constructor does all the training; from here on the quantiser only answers lookups.
    const NeuQuant quantiser(stream, colorsCount, NeuQuant::DefaultSamplingFactor);

    std::vector<Color32> reduced(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Color32 texel = source[i];
        const NeuQuant::Rgb entry = quantiser.Palette()[static_cast<std::size_t>(quantiser.IndexOf(texel.r, texel.g, texel.b))];
        // Alpha was never part of the training stream, so there is none to look up.
        reduced[i] = Color32{entry.r, entry.g, entry.b, 255};
    }
    auto result = std::make_shared<Texture2D>(s_width, s_height, sourceTex.format(), false);
    result->SetFilterMode(sourceTex.filterMode());
    result->SetPixels32(reduced);
    result->Apply();
    return result;
}
