// Reading the catalogue: the cached "images.xml" of 5 000 entries from a file,
// and the same document from text as a packaged or server copy arrives.
#include "src/data/ImagesInfo.h"
#include "src/data/Serializer.h"

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

using Serialization::Serializer;

namespace {
constexpr int EntryCount = 5000;

ImagesInfo MakeCatalogue()
{
    ImagesInfo catalogue;
    catalogue.Version = 12;
    for (int i = 0; i < EntryCount; ++i) {
        // Every tenth entry is 3D, which makes 500 of the 5000: i = 10 becomes
        // "gallery_3D_picture_10" in "gallery_3D", i = 11 becomes "gallery_2D_picture_11" in
        // "gallery_2D".
        const bool is3D = i % 10 == 0;
        ImageInfo info("gallery_" + std::string(is3D ? "3D" : "2D") + "_picture_" + std::to_string(i), is3D ? "gallery_3D" : "gallery_2D");
        // Six digits for every entry, 100000 to 104999, so the names all have the same length.
        info.SetName(std::to_string(100000 + i));
        info.SetUrl("pictures/picture_" + std::to_string(i) + ".png");
        info.SetIs3D(is3D);
        catalogue.Add(info);
    }
    return catalogue;
}

void BM_ReadCatalogueFile(benchmark::State& state)
{
    Log::SetEcho(false);   // the debug lines of every read would dominate the figure
    TempDir dir;
    const std::string path = (dir / "images.xml").string();
    // Written once ahead of the loop, so only the reading is timed.
    Serializer::SaveToTextFile(path, MakeCatalogue());
    for (auto _ : state) {
        std::optional<ImagesInfo> read = Serializer::LoadFromTextFile<ImagesInfo>(path);
        // Comparing the count also catches a file that parses but comes back with entries missing.
        if (!read || read->Images().size() != EntryCount) state.SkipWithError("catalogue did not read back");
        benchmark::DoNotOptimize(read);
    }
    // Counts entries rather than files, so the reported rate is entries per second.
    state.SetItemsProcessed(state.iterations() * EntryCount);
}
BENCHMARK(BM_ReadCatalogueFile)->Unit(benchmark::kMillisecond);

void BM_ReadCatalogueText(benchmark::State& state)
{
    Log::SetEcho(false);
    XmlDocument document;
    // The XML text is produced once, in memory, so neither building it nor the disk is part of the
    // figure.
    MakeCatalogue().WriteXml(document);
    const std::string text = document.ToString();
    for (auto _ : state) {
        std::optional<ImagesInfo> read = Serializer::LoadFromTextStream<ImagesInfo>(text);
        benchmark::DoNotOptimize(read);
    }
    // The rate here is bytes of XML per second; size() is unsigned, hence the cast before the
    // multiplication.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadCatalogueText)->Unit(benchmark::kMillisecond);

void BM_WriteCatalogueFile(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir dir;
    const std::string path = (dir / "images.xml").string();
    const ImagesInfo catalogue = MakeCatalogue();
    // The catalogue is built beforehand and each pass saves to the same path, so after the first
    // pass the save meets the file left by the one before.
    for (auto _ : state) benchmark::DoNotOptimize(Serializer::SaveToTextFile(path, catalogue));
}
BENCHMARK(BM_WriteCatalogueFile)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
