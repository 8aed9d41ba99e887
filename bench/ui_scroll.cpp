/*
 * Measures four costs of one long scrolling list: laying it out, building its quads, drawing a
 * whole frame and hit testing. Each benchmark builds a fresh list outside its timed loop, and the
 * list's constructor steps one frame, so the loops start from a finished layout. The counters come
 * from the last state the loop left and show whether two runs did the same amount of work.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
constexpr int RowCount = 200;

// The library's shape: a full-screen list of 200 rows, each two picture
// tiles and a label, laid out by a column with a fitter, behind a mask.
struct Library {
    // As a member, the platform is constructed before the constructor body runs, so it is up when
    // the first object is created. The two pointers below own nothing.
    HeadlessPlatform platform;
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;

    Library()
    {
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Transform& root = canvasObject->GetComponent<Canvas>()->GetRectTransform();

        RectTransform* view = RectTransform::Create("list", &root);
        view->SetAnchors({0, 0}, {1, 1});
        view->SetSizeDelta({0, 0});
        view->GetGameObject().AddComponent<Image>();
        view->GetGameObject().AddComponent<RectMask2D>();
        list = view->GetGameObject().AddComponent<ScrollRect>();
        list->SetHorizontal(false);

        content = RectTransform::Create("content", view);
        // Anchored to the full width of the view's top edge with the pivot at the top, the content
        // grows downwards, and a positive y position moves it up to show later rows.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(20);
        column->SetPadding({20, 20, 20, 20});
        // Without forced expansion the rows keep their preferred height, and the fitter below
        // sizes the content to their sum: 200 rows of 520, 199 gaps of 20 and 40 of padding make
        // 108020.
        column->SetChildForceExpandHeight(false);
        content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        list->SetContent(content);

        auto icon = std::make_shared<Texture2D>(64, 64);
        for (int r = 0; r < RowCount; ++r) {
            RectTransform* row = RectTransform::Create("row" + std::to_string(r), content);
            row->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(520);
            auto* rowLayout = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
            rowLayout->SetSpacing(20);
            for (int t = 0; t < 2; ++t) {
                RectTransform* tile = RectTransform::Create("tile", row);
                tile->GetGameObject().AddComponent<RawImage>()->SetTexture(icon);
                tile->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(500);
            }
            RectTransform* label = RectTransform::Create("label", row);
            label->GetGameObject().AddComponent<Text>()->SetText("Picture " + std::to_string(r));
        }
        // One untimed frame settles the layout, so the first iteration of a benchmark does not pay
        // for it.
        platform.Step();
    }
};
}  // namespace

// Laying the whole list out again: 200 rows of three children.
static void LayOutTwoHundredRows(benchmark::State& state)
{
    Library library;
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*library.content);
    state.counters["content_height"] = library.content->GetRect().height;
}
BENCHMARK(LayOutTwoHundredRows)->Unit(benchmark::kMicrosecond);

// Building the frame's quads while the list scrolls: the mask culls the rows off screen.
static void BuildQuadsWhileScrolling(benchmark::State& state)
{
    Library library;
    float y = 0.0f;
    std::size_t quads = 0;
    for (auto _ : state) {
        // Moves 37 units an iteration. After 2703 moves y is 100011, past the limit, and the next
        // iteration starts again at 0. The limit lies below the 108020 units of content, so there
        // are still rows at the far end. The position is set directly and no frame is stepped, so
        // the scroll view gets no turn to correct it.
        y = y > 100000.0f ? 0.0f : y + 37.0f;
        library.content->SetAnchoredPosition({0, y});
        const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
        quads = list.quads.size();
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BuildQuadsWhileScrolling)->Unit(benchmark::kMicrosecond);

// A whole headless frame drawn through the null backend (layout checks,
// scroll view, quads handed to the renderer).
static void FrameWithNullBackend(benchmark::State& state)
{
    Library library;
    auto backend = std::make_unique<NullBackend>();
    // The reference is taken before the pointer is moved away. It stays good only while the
    // renderer holds this backend, so the quad counter must be read before SetBackend(nullptr).
    const NullBackend& drawn = *backend;
    Renderer::SetBackend(std::move(backend));
    // The first frame on the new backend is left out of the timing.
    library.platform.Step();
    for (auto _ : state) library.platform.Step();
    state.counters["quads"] = drawn.QuadsThisFrame();
    Renderer::SetBackend(nullptr);
}
BENCHMARK(FrameWithNullBackend)->Unit(benchmark::kMicrosecond);

// Finding what lies under a finger in the middle of the list.
static void HitTestThroughTheList(benchmark::State& state)
{
    Library library;
    std::size_t hits = 0;
    for (auto _ : state) {
        // Nothing moves between iterations, so the same point meets the same objects each time and
        // the last count speaks for the whole run.
        const auto results = EventSystem::RaycastAll({270, 480});
        hits = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(HitTestThroughTheList)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
