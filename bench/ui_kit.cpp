/*
 * Measures two UI kit parts with no window: the search for a font size that fits a text in its
 * box, and the frame cost of a paging scroll view. Each benchmark builds its own platform, canvas
 * and components before the timed loop, so set-up stays out of the figures, and reports a counter
 * that shows what the loop arrived at.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/BestFit.h"
#include "src/ui/kit/PositScrollRect.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
RectTransform& MakeCanvas()
{
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<RectTransform>();
    Canvas* canvas = object->AddComponent<Canvas>();
    object->AddComponent<CanvasScaler>();
    // The size is refreshed by hand once the scaler is in place; the refit benchmark never steps a
    // frame that could do it.
    canvas->RefreshScreenSize();
    return canvas->GetRectTransform();
}
}  // namespace

// Refitting a translated paragraph in a fixed-size font: one layout, then the
// size search over the measured words (8 to 64 points).
static void RefitAParagraphInABitmapFont(benchmark::State& state)
{
    HeadlessPlatform platform;
    std::shared_ptr<Font> font;
    // There is no break, so the last candidate present on disk wins; with none, font stays null
    // and the benchmark is skipped.
    for (const std::string& path : Font::DefaultFontCandidates())
        if (std::filesystem::exists(path)) font = Font::Load({path});
    if (!font) {
        state.SkipWithError("no DejaVu Sans here");
        return;
    }
    font->SetDynamic(false);
    RectTransform* rect = RectTransform::Create("label", &MakeCanvas());
    rect->SetSizeDelta({900, 400});
    Text* label = rect->GetGameObject().AddComponent<Text>();
    label->SetFont(font);
    label->SetText("Colour every cell with its number and watch the picture appear. Tap a colour below, then tap "
                   "or brush the cells that carry its number; finished colours lock themselves.");
    BestFit* fit = rect->GetGameObject().AddComponent<BestFit>();
    fit->SetMinSize(8);
    fit->SetMaxSize(64);
    for (auto _ : state) fit->Refit();
    state.counters["size"] = label->GetFontSize();
}
BENCHMARK(RefitAParagraphInABitmapFont)->Unit(benchmark::kMicrosecond);

// One frame of a paging slide over 60 growing elements (the carousel look):
// every element's scale is worked out and reported each frame.
static void PagingSlideFrameWithScaledElements(benchmark::State& state)
{
    HeadlessPlatform platform;
    RectTransform* view = RectTransform::Create("view", &MakeCanvas());
    view->SetSizeDelta({300, 300});
    RectTransform* content = RectTransform::Create("content", view);
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->GetGameObject().AddComponent<HorizontalLayoutGroup>()->SetSpacing(20);
    for (int i = 0; i < 60; ++i) RectTransform::Create("page" + std::to_string(i), content)->SetSizeDelta({300, 300});
    auto* scroll = view->GetGameObject().AddComponent<PositScrollRect>();
    scroll->SetContent(content);
    scroll->SetVertical(false);
    scroll->Scale = 1.2f;
    long scaled = 0;
    // Subscribed before Reinit, so any reports Reinit makes are in the count as well.
    scroll->OnScaleElement.Subscribe([&](int, float, float) { ++scaled; });
    scroll->Reinit();
    int next = 1;
    for (auto _ : state) {
        // A finished slide is followed at once by a new one from page 0, so the timed frames keep
        // showing movement. next runs from 1 to 59 and back to 1 (58 % 59 + 1 = 59, 59 % 59 + 1 =
        // 1); it is never 0, which would leave nothing to slide.
        if (!scroll->Moving()) {
            scroll->SetIndex(0);
            scroll->MoveToIndex(next);
            next = next % 59 + 1;
        }
        platform.Step();
    }
    state.counters["scale_reports_per_frame"] = static_cast<double>(scaled) / static_cast<double>(state.iterations());
}
BENCHMARK(PagingSlideFrameWithScaledElements)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
