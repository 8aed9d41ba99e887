#include "src/photo/NeuQuant.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {
// The learning schedule: alpha and the radius shrink a little, 100 times over the sample.
constexpr int LearningCycles = 100;
constexpr int MaxSamplingFactor = 30;

// Neuron channels carry 4 fraction bits while learning.
constexpr int NetBiasShift = 4;
// Frequencies and biases are fractions with 16 bits; a neuron's winning
// frequency is averaged with beta = 1/1024, its bias grows by gamma = 1024 times that.
constexpr int IntBiasShift = 16;
constexpr int IntBias = 1 << IntBiasShift;
constexpr int GammaShift = 10;
constexpr int BetaShift = 10;
constexpr int Beta = IntBias >> BetaShift;
constexpr int BetaGamma = IntBias << (GammaShift - BetaShift);

// The neighbourhood radius starts at an eighth of the network, with 6 fraction
// bits, and loses 1/30 of itself each cycle.
constexpr int RadiusBiasShift = 6;
constexpr int RadiusBias = 1 << RadiusBiasShift;
constexpr int RadiusDecrease = 30;

// Alpha (how far a winner moves towards the pixel) starts at 1 with 10 fraction bits.
constexpr int AlphaBiasShift = 10;
constexpr int InitAlpha = 1 << AlphaBiasShift;
constexpr int RadBiasShift = 8;
constexpr int RadBias = 1 << RadBiasShift;
constexpr int AlphaRadBiasShift = AlphaBiasShift + RadBiasShift;
constexpr int AlphaRadBias = 1 << AlphaRadBiasShift;

// The sample walks the picture in steps of a prime number of pixels that does
// not divide its length, so it visits the pixels spread over the whole picture.
constexpr int Prime1 = 499;
constexpr int Prime2 = 491;
constexpr int Prime3 = 487;
constexpr int Prime4 = 503;
// Below this the picture is learnt from every pixel.
constexpr long long MinPictureBytes = 3LL * Prime4;

// Larger than any distance of the unbiased index search (3 x 255).
constexpr int NoDistance = 1000;

int StepBytes(long long lengthBytes)
{
    for (const int prime : {Prime1, Prime2, Prime3})
        if (lengthBytes % prime != 0) return 3 * prime;
    return 3 * Prime4;
}
}  // namespace

NeuQuant::NeuQuant(std::span<const std::uint8_t> rgb, int colorCount, int samplingFactor)
    : m_size(std::max(colorCount, 1))
{
    m_network.resize(static_cast<std::size_t>(m_size));
    m_bias.assign(static_cast<std::size_t>(m_size), 0);
    m_frequency.assign(static_cast<std::size_t>(m_size), IntBias / m_size);
    m_radiusPower.assign(static_cast<std::size_t>(std::max(m_size >> 3, 1)), 0);
    // The neurons start evenly spaced along the grey diagonal, black to white.
    for (int i = 0; i < m_size; ++i) {
        const int grey = (i << (NetBiasShift + 8)) / m_size;
        m_network[static_cast<std::size_t>(i)] = {grey, grey, grey, i};
    }
    Learn(rgb.first(rgb.size() - rgb.size() % 3), std::clamp(samplingFactor, 1, MaxSamplingFactor));
    Unbias();
    m_palette.resize(static_cast<std::size_t>(m_size));
    for (const Neuron& neuron : m_network)
        m_palette[static_cast<std::size_t>(neuron.index)] = {static_cast<std::uint8_t>(neuron.r),
                                                             static_cast<std::uint8_t>(neuron.g),
                                                             static_cast<std::uint8_t>(neuron.b)};
    BuildIndex();
}

void NeuQuant::Learn(std::span<const std::uint8_t> rgb, int samplingFactor)
{
    const auto lengthBytes = static_cast<long long>(rgb.size());
    if (lengthBytes == 0) return;   // nothing to learn: the grey ramp stays
    if (lengthBytes < MinPictureBytes) samplingFactor = 1;
    const int alphaDecrease = 30 + (samplingFactor - 1) / 3;
    const long long samplePixels = lengthBytes / (3LL * samplingFactor);
    // Fewer than 100 sampled pixels would make the cycle length 0.
    const long long cycleSamples = std::max(samplePixels / LearningCycles, 1LL);

    int alpha = InitAlpha;
    int radius = (m_size >> 3) * RadiusBias;
    int rad = radius >> RadiusBiasShift;
    if (rad <= 1) rad = 0;
    FillRadiusPowers(rad, alpha);

    // The step is far longer than a small picture: the position always wraps inside it.
    const long long step = StepBytes(lengthBytes) % lengthBytes;
    long long position = 0;
    for (long long i = 1; i <= samplePixels; ++i) {
        const std::uint8_t* pixel = rgb.data() + position;
        const int r = pixel[0] << NetBiasShift;
        const int g = pixel[1] << NetBiasShift;
        const int b = pixel[2] << NetBiasShift;
        const int winner = Contest(r, g, b);
        AlterSingle(alpha, winner, r, g, b);
        if (rad > 0) AlterNeighbours(rad, winner, r, g, b);

        position = (position + step) % lengthBytes;
        if (i % cycleSamples == 0) {
            alpha -= alpha / alphaDecrease;
            radius -= radius / RadiusDecrease;
            rad = radius >> RadiusBiasShift;
            if (rad <= 1) rad = 0;
            FillRadiusPowers(rad, alpha);
        }
    }
}

void NeuQuant::FillRadiusPowers(int radius, int alpha)
{
    // How strongly a neighbour at distance i follows the winner: falling off
    // as 1 - (i / radius)^2 inside the radius.
    const int square = radius * radius;
    for (int i = 0; i < radius && i < static_cast<int>(m_radiusPower.size()); ++i)
        m_radiusPower[static_cast<std::size_t>(i)] = alpha * (((square - i * i) * RadBias) / square);
}

int NeuQuant::Contest(int r, int g, int b)
{
    // The nearest neuron gains frequency; the winner is the nearest once each
    // neuron's distance is lessened by its bias, which grows while it loses.
    int bestDistance = INT_MAX;
    int bestBiasDistance = INT_MAX;
    int bestPosition = 0;
    int bestBiasPosition = 0;
    for (int i = 0; i < m_size; ++i) {
        const Neuron& neuron = m_network[static_cast<std::size_t>(i)];
        const int distance = std::abs(neuron.r - r) + std::abs(neuron.g - g) + std::abs(neuron.b - b);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestPosition = i;
        }
        int& bias = m_bias[static_cast<std::size_t>(i)];
        int& frequency = m_frequency[static_cast<std::size_t>(i)];
        const int biasDistance = distance - (bias >> (IntBiasShift - NetBiasShift));
        if (biasDistance < bestBiasDistance) {
            bestBiasDistance = biasDistance;
            bestBiasPosition = i;
        }
        const int betaFrequency = frequency >> BetaShift;
        frequency -= betaFrequency;
        bias += betaFrequency << GammaShift;
    }
    m_frequency[static_cast<std::size_t>(bestPosition)] += Beta;
    m_bias[static_cast<std::size_t>(bestPosition)] -= BetaGamma;
    return bestBiasPosition;
}

void NeuQuant::AlterSingle(int alpha, int i, int r, int g, int b)
{
    Neuron& neuron = m_network[static_cast<std::size_t>(i)];
    neuron.r -= (alpha * (neuron.r - r)) / InitAlpha;
    neuron.g -= (alpha * (neuron.g - g)) / InitAlpha;
    neuron.b -= (alpha * (neuron.b - b)) / InitAlpha;
}

void NeuQuant::AlterNeighbours(int radius, int i, int r, int g, int b)
{
    const int low = std::max(i - radius, -1);
    const int high = std::min(i + radius, m_size);
    int up = i + 1;
    int down = i - 1;
    std::size_t power = 1;
    auto pull = [&](Neuron& neuron, long long strength) {
        neuron.r -= static_cast<int>((strength * (neuron.r - r)) / AlphaRadBias);
        neuron.g -= static_cast<int>((strength * (neuron.g - g)) / AlphaRadBias);
        neuron.b -= static_cast<int>((strength * (neuron.b - b)) / AlphaRadBias);
    };
    while ((up < high || down > low) && power < m_radiusPower.size()) {
        const long long strength = m_radiusPower[power++];
        if (up < high) pull(m_network[static_cast<std::size_t>(up++)], strength);
        if (down > low) pull(m_network[static_cast<std::size_t>(down--)], strength);
    }
}

void NeuQuant::Unbias()
{
    for (Neuron& neuron : m_network) {
        for (int* channel : {&neuron.r, &neuron.g, &neuron.b})
            *channel = std::clamp((*channel + (1 << (NetBiasShift - 1))) >> NetBiasShift, 0, 255);
    }
}

void NeuQuant::BuildIndex()
{
    // Sorts the network by green and notes, for every green value, where the
    // search for a colour of that green should start.
    int previousGreen = 0;
    int start = 0;
    const int last = m_size - 1;
    for (int i = 0; i < m_size; ++i) {
        int smallest = i;
        for (int j = i + 1; j < m_size; ++j)
            if (m_network[static_cast<std::size_t>(j)].g < m_network[static_cast<std::size_t>(smallest)].g) smallest = j;
        std::swap(m_network[static_cast<std::size_t>(i)], m_network[static_cast<std::size_t>(smallest)]);
        const int green = m_network[static_cast<std::size_t>(i)].g;
        if (green != previousGreen) {
            m_greenIndex[static_cast<std::size_t>(previousGreen)] = (start + i) >> 1;
            for (int j = previousGreen + 1; j < green; ++j) m_greenIndex[static_cast<std::size_t>(j)] = i;
            previousGreen = green;
            start = i;
        }
    }
    m_greenIndex[static_cast<std::size_t>(previousGreen)] = (start + last) >> 1;
    for (int j = previousGreen + 1; j < 256; ++j) m_greenIndex[static_cast<std::size_t>(j)] = last;
}

int NeuQuant::IndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    // Walks up and down the green-sorted network from the colour's green; a
    // direction stops once the green difference alone is no better.
    int bestDistance = NoDistance;
    int best = 0;
    int up = m_greenIndex[g];
    int down = up - 1;
    auto consider = [&](const Neuron& neuron, int greenDistance) {
        int distance = greenDistance + std::abs(neuron.r - r);
        if (distance >= bestDistance) return;
        distance += std::abs(neuron.b - b);
        if (distance >= bestDistance) return;
        bestDistance = distance;
        best = neuron.index;
    };
    while (up < m_size || down >= 0) {
        if (up < m_size) {
            const Neuron& neuron = m_network[static_cast<std::size_t>(up)];
            const int greenDistance = neuron.g - g;
            if (greenDistance >= bestDistance) {
                up = m_size;
            } else {
                ++up;
                consider(neuron, std::abs(greenDistance));
            }
        }
        if (down >= 0) {
            const Neuron& neuron = m_network[static_cast<std::size_t>(down)];
            const int greenDistance = g - neuron.g;
            if (greenDistance >= bestDistance) {
                down = -1;
            } else {
                --down;
                consider(neuron, std::abs(greenDistance));
            }
        }
    }
    return best;
}
