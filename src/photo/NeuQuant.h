#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Dekker's NeuQuant colour quantiser: a one-dimensional Kohonen network of
// neurons in colour space learns from a sample of the picture's pixels, each
// neuron pulled towards the pixels it wins (and, early on, its neighbours
// with it), a frequency bias keeping every neuron in use. The trained
// neurons are the palette; a green-sorted index answers nearest-colour
// queries quickly.
//
// The network and every table are the object's own and sized for its
// neuron count, so quantisers of different sizes never share state.
// Pictures too small for the sampling plan (even none at all) still train
// safely: every pixel is then sampled, the position wraps inside the
// picture and the schedule advances at least once per sample.
class NeuQuant {
public:
    static constexpr int DefaultSamplingFactor = 10;

    struct Rgb {
        std::uint8_t r = 0, g = 0, b = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };

    // Trains on rgb, 3 bytes a pixel (red, green, blue); a trailing partial
    // pixel is ignored. samplingFactor 1 learns from every pixel, 10 from
    // one in ten (clamped to 1..30). colorCount below 1 counts as 1.
    NeuQuant(std::span<const std::uint8_t> rgb, int colorCount, int samplingFactor = DefaultSamplingFactor);

    // colorCount entries, by neuron.
    const std::vector<Rgb>& Palette() const { return m_palette; }
    // The palette entry nearest to the colour (sum of the channel differences).
    int IndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    struct Neuron {
        int r = 0, g = 0, b = 0;   // learning: scaled up by NetBiasShift bits; afterwards plain 0..255
        int index = 0;             // the neuron's place before the index sorted the network
    };

    void Learn(std::span<const std::uint8_t> rgb, int samplingFactor);
    int Contest(int r, int g, int b);
    void AlterSingle(int alpha, int i, int r, int g, int b);
    void AlterNeighbours(int radius, int i, int r, int g, int b);
    void FillRadiusPowers(int radius, int alpha);
    void Unbias();
    void BuildIndex();

    int m_size = 1;
    std::vector<Neuron> m_network;
    std::vector<int> m_bias;
    std::vector<int> m_frequency;
    std::vector<int> m_radiusPower;
    std::array<int, 256> m_greenIndex{};
    std::vector<Rgb> m_palette;
};
