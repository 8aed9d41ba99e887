// Reducing a 1024 x 1024 photo to 15 and to 50 colours with our NeuQuant,
// against libimagequant on the same picture in the same run: the time of each
// and the mean squared error of the reduced picture, with ours as a ratio to it.
#include "engine/render/Texture2D.h"
#include "src/photo/TextureColorsReducer.h"

#include <benchmark/benchmark.h>
#include <libimagequant.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int SidePixels = 1024;

// Smooth light over shapes with a little sensor noise, like a photo.
std::shared_ptr<Texture2D> Photo()
{
    auto photo = std::make_shared<Texture2D>(SidePixels, SidePixels, TextureFormat::RGBA32);
    // The fixed seed gives the same noise on every call, so the 15 and 50 colour runs reduce an
    // identical picture.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 4.0);
    std::vector<Color32> texels(static_cast<std::size_t>(SidePixels) * SidePixels);
    for (int y = 0; y < SidePixels; ++y)
        for (int x = 0; x < SidePixels; ++x) {
            const double u = x / static_cast<double>(SidePixels);
            const double v = y / static_cast<double>(SidePixels);
            // A disc of radius 0.25 of the side, centred at (0.6, 0.4), gives the smooth gradients
            // one hard edge.
            const double disc = std::hypot(u - 0.6, v - 0.4) < 0.25 ? 1.0 : 0.0;
            const auto channel = [&](double value) {
                // The noise has no bound, so the clamp must come before the cast: converting a
                // double outside 0 to 255 to a byte is undefined.
                return static_cast<std::uint8_t>(std::clamp(value + noise(random), 0.0, 255.0));
            };
            texels[static_cast<std::size_t>(x + SidePixels * y)] =
                Color32{channel(60 + 150 * v + 40 * disc), channel(90 + 100 * std::sin(3.0 * u) * (1 - disc) + 120 * disc),
                        channel(200 - 140 * u * v), 255};
        }
    photo->SetPixels32(texels);
    photo->Apply();
    return photo;
}

// Averages the squared difference over the three colour channels and leaves alpha out. One pixel
// off by (3, 0, 0) gives 9 / 3 = 3. Needs a non-empty a and a b at least as long.
double MeanSquaredError(std::span<const Color32> a, std::span<const Color32> b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double dr = a[i].r - b[i].r, dg = a[i].g - b[i].g, db = a[i].b - b[i].b;
        sum += dr * dr + dg * dg + db * db;
    }
    return sum / (3.0 * static_cast<double>(a.size()));
}

// Both fields stay zero when quantizing fails, which the ratios below test for.
struct Baseline {
    double seconds = 0.0;
    double mse = 0.0;
};

// libimagequant without dithering (our mapping does not dither either).
Baseline LibImageQuant(const Texture2D& photo, int colours)
{
    const auto start = std::chrono::steady_clock::now();
    // libimagequant reads the pixels through this pointer rather than copying them, so the vector
    // has to outlive the image.
    std::vector<Color32> texels(photo.Texels().begin(), photo.Texels().end());
    liq_attr* attributes = liq_attr_create();
    liq_set_max_colors(attributes, colours);
    liq_image* image = liq_image_create_rgba(attributes, texels.data(), photo.width(), photo.height(), 0);
    liq_result* result = nullptr;
    Baseline baseline;
    if (liq_image_quantize(image, attributes, &result) == LIQ_OK) {
        liq_set_dithering_level(result, 0.0f);
        std::vector<unsigned char> indices(texels.size());
        liq_write_remapped_image(result, image, indices.data(), indices.size());
        // Fetched after the remap, because remapping may still refine the palette.
        const liq_palette* palette = liq_get_palette(result);
        std::vector<Color32> reduced(texels.size());
        // Turns indices back into full colours so both reducers are compared in the same form.
        // This falls inside the timed span; the error calculation does not.
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const liq_color entry = palette->entries[indices[i]];
            reduced[i] = Color32{entry.r, entry.g, entry.b, 255};
        }
        baseline.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        baseline.mse = MeanSquaredError(photo.Texels(), reduced);
        liq_result_destroy(result);
    }
    liq_image_destroy(image);
    liq_attr_destroy(attributes);
    return baseline;
}

void BM_ReducePhoto1024(benchmark::State& state)
{
    const int colours = static_cast<int>(state.range(0));
    const std::shared_ptr<Texture2D> photo = Photo();
    // The baseline, measured here in the same run.
    const Baseline baseline = LibImageQuant(*photo, colours);

    double mse = 0.0;
    // Starts above any real time, so the first iteration replaces it.
    double fastest = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::shared_ptr<Texture2D> reduced = TextureColorsReducer::Process(*photo, colours);
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(reduced.get());
        // Keeps the error scan out of the time the benchmark library reports; the separate clock
        // above has already stopped.
        state.PauseTiming();
        mse = MeanSquaredError(photo->Texels(), reduced->Texels());
        state.ResumeTiming();
    }
    state.counters["mse"] = mse;
    state.counters["liq_mse"] = baseline.mse;
    // An error of 30 against 20 gives 1.5, so above 1 ours strays further from the photo. Zero
    // means there was no baseline to divide by.
    state.counters["mse_ratio_to_liq"] = baseline.mse > 0.0 ? mse / baseline.mse : 0.0;
    state.counters["liq_seconds"] = baseline.seconds;
    state.counters["time_ratio_to_liq"] = baseline.seconds > 0.0 ? fastest / baseline.seconds : 0.0;
}
BENCHMARK(BM_ReducePhoto1024)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
