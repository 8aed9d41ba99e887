// Decoding and encoding a 256 x 256 RGBA picture: the size of a catalogue page.
#include "engine/io/PngCodec.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
constexpr int SidePixels = 256;
// Must divide SidePixels exactly: 256 / 8 gives 32 cells a side, while a remainder would leave a
// border of zeroed, transparent pixels.
constexpr int CellPixels = 8;

// Flat cells of a few colours with some noise, like a painted page.
RgbaImage Page()
{
    RgbaImage image{SidePixels, SidePixels, std::vector<std::uint8_t>(SidePixels * SidePixels * 4)};
    // The fixed seed gives the same picture on every run, so the timings and file_bytes can be
    // compared between runs.
    std::mt19937 random(11);
    const std::uint8_t colours[6][3] = {{230, 57, 70}, {241, 250, 238}, {168, 218, 220}, {69, 123, 157}, {29, 53, 87}, {250, 200, 80}};
    for (int cy = 0; cy < SidePixels / CellPixels; ++cy)
        for (int cx = 0; cx < SidePixels / CellPixels; ++cx) {
            const std::uint8_t* colour = colours[random() % 6];
            for (int y = cy * CellPixels; y < (cy + 1) * CellPixels; ++y)
                for (int x = cx * CellPixels; x < (cx + 1) * CellPixels; ++x) {
                    std::uint8_t* pixel = image.rgba.data() + 4 * (x + SidePixels * y);
                    // The noise flips only the lowest bit, in about one channel value out of four:
                    // 230 becomes 231 and 57 becomes 56, so no value can leave the byte range.
                    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(colour[c] ^ (random() % 4 == 0 ? 1 : 0));
                    pixel[3] = 255;
                }
        }
    return image;
}

void BM_DecodePng256(benchmark::State& state)
{
    // Encoded once before the loop, so only decoding is timed.
    const std::vector<std::uint8_t> file = EncodePng(Page());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodePng(file));
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    // Counts the 262144 raw bytes of the picture, not the file's size, so the rate compares
    // directly with the encoder's.
    state.SetBytesProcessed(state.iterations() * SidePixels * SidePixels * 4);
}
BENCHMARK(BM_DecodePng256);

void BM_EncodePng256(benchmark::State& state)
{
    const RgbaImage page = Page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodePng(page));
    }
    state.SetBytesProcessed(state.iterations() * SidePixels * SidePixels * 4);
}
BENCHMARK(BM_EncodePng256);
}  // namespace

BENCHMARK_MAIN();
