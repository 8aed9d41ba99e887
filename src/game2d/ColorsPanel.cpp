/*
 * Splits the palette into pages, builds them with their dots, and keeps the badge and the finished
 * swatches in step with the colouring state. SetParts must come before Init, which sizes and
 * builds everything and then subscribes to NumberColoring in the 2D scene or to a PaletteSource
 * elsewhere. A click travels from the page to OnColorClickedHandler, which moves the pointer and
 * asks the colouring state what is left; counts come back as events and end in ShowCount. The
 * pointer's swatch serves as the current selection for those handlers.
 */
#include "src/game2d/ColorsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/AppData.h"
#include "src/game2d/ColorImage.h"
#include "src/game2d/ColorPointer.h"
#include "src/game2d/ColorsPage.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/PaletteSource.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/kit/UIExtents.h"

namespace {
constexpr const char* WorkbookSceneName = "2DScene";
constexpr const char* GameSceneName = "3DScene";
constexpr const char* EffectChildName = "2-2";
constexpr float ActiveDotAlpha = 1.0f;
constexpr float IdleDotAlpha = 0.7f;
constexpr float EffectSeconds = 1.0f;
constexpr int LargestSearchedK = 10;
constexpr int SmallestSearchedK = 4;
constexpr int SmallestRowWidth = 5;

// Accepts a null object or one without an Animator, so callers can pass what a handle gives.
void PlayState(GameObject* object, const char* state)
{
    if (!object) return;
    if (Animator* animator = object->GetComponent<Animator>()) animator->Play(state);
}
}  // namespace

void ColorsPanel::SetParts(const Parts& parts)
{
    m_layoutElement = parts.layoutElement;
    m_colorsPagePrefab = parts.colorsPagePrefab;
    m_colorsPagesParent = parts.colorsPagesParent;
    m_positScrollRect = parts.positScrollRect;
    m_specPage = parts.specPage;
    m_specPageInternal = parts.specPageInternal;
    m_colorPointer = parts.colorPointer;
    m_pointPrefab = parts.pointPrefab;
    m_pointsParent = parts.pointsParent;
    restColorPanel = parts.restColorPanel;
    restColorIndicator = parts.restColorIndicator;
    restLabel = parts.restLabel;
    _resetTextAni = parts.resetTextAni;
}

std::vector<ColorsPage*> ColorsPanel::GetColorsPages() const
{
    std::vector<ColorsPage*> pages;
    for (const Handle<ColorsPage>& page : m_colorsPages)
        if (ColorsPage* live = page.Get()) pages.push_back(live);
    return pages;
}

std::vector<Image*> ColorsPanel::GetPoints() const
{
    std::vector<Image*> points;
    for (const Handle<Image>& point : m_points)
        if (Image* live = point.Get()) points.push_back(live);
    return points;
}

bool ColorsPanel::IsSpecPagePresent() const
{
    const RectTransform* specPage = m_specPage.Get();
    return specPage && specPage->GetGameObject().IsActiveSelf();
}

NumberColoring* ColorsPanel::Engine() const
{
    // The fallback matters during Init: the first selection is made before AttachToCounts has set
    // m_engine.
    if (NumberColoring* attached = m_engine.Get()) return attached;
    NewWorkbookManager* session = NewWorkbookManager::Instance();
    return session ? session->GetNumberColoring() : nullptr;
}

void ColorsPanel::OnEnable()
{
    // Enabling the panel again does not ask for the music a second time, and isWorking3D keeps the
    // value read at the first enabling.
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    isWorking3D = SceneManager::ActiveSceneName() == GameSceneName;
    BackgroundMusic::PlayInGameBackground();
}

void ColorsPanel::OnDestroy()
{
    // The events belong to other objects, which may outlive the panel, so its listeners are taken
    // out here.
    DetachFromCounts();
    if (PositScrollRect* scroll = m_positScrollRect.Get()) scroll->OnSelectIndex.Unsubscribe(m_indexToken);
}

int ColorsPanel::RowWidthFor(float width, float height)
{
    // The largest k from 10 down for which two swatches of width / k stand at
    // least a quarter of the height, that is width / k >= height / 8. Compared
    // without dividing by the height, so a flat panel is no division by zero.
    int k = SmallestSearchedK;
    for (int candidate = LargestSearchedK; candidate >= SmallestSearchedK; --candidate) {
        if (2.0f * (width / static_cast<float>(candidate)) >= 0.25f * height) {
            k = candidate;
            break;
        }
    }
    // A row holds one swatch more than the k that passed, so 5 to 11. For width 1000 and height
    // 1000 the bound is 250: k = 10 gives 200, k = 9 gives about 222, k = 8 gives 250 and passes,
    // so the row width is 9.
    return std::max(k + 1, SmallestRowWidth);
}

void ColorsPanel::Init(const std::vector<Color>& colors)
{
    if (GameObject* badge = restColorPanel.Get()) badge->SetActive(false);

    auto* own = dynamic_cast<RectTransform*>(&GetTransform());
    // Without a RectTransform both measures are 0 and the swatches get size 0.
    const float width = own ? own->GetRect().width : 0.0f;
    const float height = own ? own->GetRect().height - own->GetAnchoredPosition().y : 0.0f;
    m_rowWidth = RowWidthFor(width, height);
    const int perPage = 2 * m_rowWidth;
    // Rounds up: with a row width of 5 a page holds 10, so 23 colours give (23 + 9) / 10 = 3
    // pages, the last with 3 colours. An empty palette gives no page.
    const int pageCount = (static_cast<int>(colors.size()) + perPage - 1) / perPage;
    m_colorSize = width / static_cast<float>(m_rowWidth);

    RectTransform* pagesParent = m_colorsPagesParent.Get();
    const Handle<ColorsPanel> self(this);
    for (int p = 0; p < pageCount && pagesParent; ++p) {
        const int first = p * perPage;
        const int count = std::min(perPage, static_cast<int>(colors.size()) - first);
        const std::vector<Color> pageColors(colors.begin() + first, colors.begin() + first + count);
        GameObject* made = Templates::Instantiate(m_colorsPagePrefab, pagesParent);
        ColorsPage* page = made ? made->GetComponent<ColorsPage>() : nullptr;
        if (!page) {
            Log::Error("game2d: palette page template \"" + m_colorsPagePrefab + "\" gives no page; the palette shows " +
                       std::to_string(p) + " of " + std::to_string(pageCount) + " pages");
            if (made) Object::Destroy(made);
            break;
        }
        made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        made->SetActive(true);
        m_colorsPages.emplace_back(page);
        // The index of the page's first colour goes along so that numbering runs on: with 10 per
        // page, the second page starts at number 11.
        page->Init(pageColors, first, m_rowWidth, m_colorSize, p);
        page->OnColorClick.Subscribe([self](ColorImage* swatch) {
            if (ColorsPanel* panel = self.Get()) panel->OnColorClickedHandler(swatch);
        });
    }

    const RectTransform* points = m_pointsParent.Get();
    const float pointsHeight = points ? points->GetRect().height : 0.0f;
    // Judged by the whole palette, so a last page with a single row still stands in a panel of
    // two. At swatch size 100 with dots 40 high the panel is 240 high, or 140 when all colours fit
    // one row.
    const bool twoRows = static_cast<int>(colors.size()) > m_rowWidth;
    const float panelHeight = (twoRows ? 2.0f : 1.0f) * m_colorSize + pointsHeight;
    if (LayoutElement* layout = m_layoutElement.Get()) {
        layout->SetPreferredHeight(panelHeight);
        layout->SetMinHeight(panelHeight);
    }

    if (RectTransform* specPage = m_specPage.Get()) {
        specPage->SetSizeDelta({specPage->GetSizeDelta().x, panelHeight});
        if (RectTransform* inner = m_specPageInternal.Get()) {
            // Two rows high even when the colours need just one.
            inner->SetSizeDelta({0.0f, 2.0f * m_colorSize});
            inner->SetAnchoredPosition({inner->GetAnchoredPosition().x, pointsHeight});
        }
    }

    PositScrollRect* scroll = m_positScrollRect.Get();
    if (scroll) scroll->Reinit(-1.0f, false);

    const std::vector<ColorsPage*> pages = GetColorsPages();
    if (!pages.empty()) {
        pages.front()->SelectFirstColor();
        // Makes the selection repeated at the end of Init count as the first click, so it passes
        // soundEnabled as false. The handler then clears the flag, and the player's taps pass
        // true.
        colorButtonFirstClicked = true;
        GeneratePoints();
        if (scroll) {
            // Subscribed after the dots exist and before SetIndex, so an index raised by that call
            // can already light its dot.
            m_indexToken = scroll->OnSelectIndex.Subscribe([self](int index) {
                if (ColorsPanel* panel = self.Get()) panel->OnIndexChangedHandler(index);
            });
            // A present spec page takes index 0, which moves the first colour page to index 1.
            scroll->SetIndex(IsSpecPagePresent() ? 1 : 0);
        }
    } else if (ColorPointer* pointer = m_colorPointer.Get()) {
        pointer->GetGameObject().SetActive(false);
    }

    AttachToCounts();

    // A count raised during the first selection had no listener yet. Selecting again after
    // AttachToCounts lets the badge receive it.
    if (!pages.empty()) pages.front()->SelectFirstColor();
}

void ColorsPanel::AttachToCounts()
{
    if (SceneManager::ActiveSceneName() != WorkbookSceneName) {
        PaletteSource* source = PaletteSource::Current();
        if (!source) {
            Log::Error("game2d: the palette finds no 3D colouring state; its counts and finished numbers stay as built");
            return;
        }
        AttachToSource(*source);
        // Called after subscribing, so that whatever the source raises from here reaches the
        // panel.
        source->UpdateColors();
        return;
    }
    NumberColoring* engine = Engine();
    if (!engine) {
        Log::Error("game2d: the palette finds no colouring engine; its counts and finished colours stay as built");
        return;
    }
    // The engine is looked up before this call because detaching clears m_engine. Detaching first
    // also keeps a repeated attach from handling each event twice.
    DetachFromCounts();
    m_engine = engine;
    const Handle<ColorsPanel> self(this);
    m_completeToken = engine->OnColorComplete.Subscribe([self](Color color) {
        if (ColorsPanel* panel = self.Get()) panel->OnColorCompleteHandler(color);
    });
    m_countToken = engine->OnCountLeft.Subscribe([self](Color color, int count) {
        if (ColorsPanel* panel = self.Get()) panel->OnColorCount(color, count);
    });
    m_paintToken = engine->OnPaintedPixel.Subscribe([self](Color color) {
        if (ColorsPanel* panel = self.Get()) panel->OnPaintPixel(color);
    });
}

void ColorsPanel::AttachToSource(PaletteSource& source)
{
    DetachFromCounts();
    // The source is held through its Component side, which a handle can track; DetachFromCounts
    // casts it back.
    m_source = dynamic_cast<Component*>(&source);
    const Handle<ColorsPanel> self(this);
    m_completeToken = source.OnColorComplete.Subscribe([self](Color color, int number) {
        if (ColorsPanel* panel = self.Get()) panel->OnNumberComplete(color, number);
    });
    m_countToken = source.OnCountLeft.Subscribe([self](Color color, int count, int number) {
        if (ColorsPanel* panel = self.Get()) panel->OnNumberCount(color, count, number);
    });
    m_paintToken = source.OnPaintedPixel.Subscribe([self](Color color) {
        if (ColorsPanel* panel = self.Get()) panel->OnPaintPixel(color);
    });
}

void ColorsPanel::DetachFromCounts()
{
    // Engine and source share the same three tokens. That works because both attach paths detach
    // first, so at most one of the two is held at a time.
    if (NumberColoring* engine = m_engine.Get()) {
        engine->OnColorComplete.Unsubscribe(m_completeToken);
        engine->OnCountLeft.Unsubscribe(m_countToken);
        engine->OnPaintedPixel.Unsubscribe(m_paintToken);
    }
    if (auto* source = dynamic_cast<PaletteSource*>(m_source.Get())) {
        source->OnColorComplete.Unsubscribe(m_completeToken);
        source->OnCountLeft.Unsubscribe(m_countToken);
        source->OnPaintedPixel.Unsubscribe(m_paintToken);
    }
    // With both handles cleared, a second call does nothing.
    m_engine.Reset();
    m_source.Reset();
}

void ColorsPanel::GeneratePoints()
{
    RectTransform* parent = m_pointsParent.Get();
    if (!parent) return;
    // The spec page counts as one more stop, so dot i matches scroll index i.
    const int count = static_cast<int>(m_colorsPages.size()) + (IsSpecPagePresent() ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        GameObject* made = Templates::Instantiate(m_pointPrefab, parent);
        if (!made) break;   // the missing template is logged by Templates
        RectTransform& rect = EnsureRectTransform(*made);
        rect.SetLocalScale({1.0f, 1.0f, 1.0f});
        // Centres the row of dots on 0: with a spacing of 30, three dots stand at -30, 0 and 30,
        // two at -15 and 15.
        rect.SetAnchoredPosition({m_pointsDelta * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f),
                                  rect.GetAnchoredPosition().y});
        made->SetActive(true);
        // Added even when the object has no Image, so the later dots keep their index.
        m_points.emplace_back(made->GetComponent<Image>());
    }
}

void ColorsPanel::OnColorClickedHandler(ColorImage* swatch)
{
    if (!swatch) return;
    // Switched on before the check so that a count raised during it meets an active label and
    // animator. The result of the check decides below whether the badge stays.
    if (GameObject* badge = restColorPanel.Get()) badge->SetActive(true);
    PaletteSource* source = isWorking3D ? PaletteSource::Current() : nullptr;
    if (source) source->SetCurrentIndexCollorPallete(swatch->GetColorIndex());
    if (WorkbookModel* models = WorkbookModel::Instance()) models->GetCurrentColorModel().UpdateColor(swatch->GetColor());
    // Must come before CheckColorLeft: the count handlers compare with the pointer's swatch and
    // would drop the new colour's count while the old one is still selected.
    if (ColorPointer* pointer = m_colorPointer.Get()) pointer->UpdateColor(swatch);

    const bool soundEnabled = !colorButtonFirstClicked;
    bool cellsLeft = false;
    // In 3D without a source cellsLeft stays false and the badge is hidden; the 2D engine is not
    // asked.
    if (source)
        cellsLeft = source->CheckColorLeft(swatch->GetColorIndex(), soundEnabled);
    else if (!isWorking3D)
        if (NumberColoring* engine = Engine()) cellsLeft = engine->CheckColorLeft(swatch->GetColor(), soundEnabled);

    if (GameObject* badge = restColorPanel.Get()) {
        badge->SetActive(cellsLeft);
        if (cellsLeft) PlayState(badge, BadgeShowState);
    }
    if (Image* chip = restColorIndicator.Get()) chip->SetColor(swatch->GetColor());
    colorButtonFirstClicked = false;
}

void ColorsPanel::OnColorCount(Color color, int count)
{
    // The badge speaks for the selected colour: counts of other colours (the
    // recount of every colour after a bomb, a colour finished by a tool) would
    // put another colour's number, or its end, next to this colour's chip.
    const ColorPointer* pointer = m_colorPointer.Get();
    const ColorImage* selected = pointer ? pointer->GetColorImage() : nullptr;
    // With nothing selected, counts of every colour pass.
    if (selected && !selected->HasExactly(color)) return;
    ShowCount(count);
}

void ColorsPanel::OnNumberCount(Color /*color*/, int count, int number)
{
    const ColorPointer* pointer = m_colorPointer.Get();
    const ColorImage* selected = pointer ? pointer->GetColorImage() : nullptr;
    // The number decides here, not the colour, since two palette numbers may share one colour.
    if (selected && selected->GetColorIndex() != number) return;
    ShowCount(count);
}

void ColorsPanel::ShowCount(int count)
{
    if (Text* label = restLabel.Get()) {
        const std::string text = std::to_string(count);
        // An unchanged number does not replay the change animation, for instance when a selection
        // reports the same count again.
        if (label->GetText() != text) {
            label->SetText(text);
            if (Animator* animator = _resetTextAni.Get()) animator->Play(LabelChangeState);
        }
    }
    // Runs even if the label already read 0. It plays the hide state and leaves the object active.
    if (count == 0) PlayState(restColorPanel.Get(), BadgeHideState);
}

void ColorsPanel::OnColorCompleteHandler(Color color)
{
    // One swatch per finished number: the selected one when it has the
    // colour (the number being painted), else the first still enabled one.
    // Palettes whose numbers share a colour would otherwise lose every swatch
    // of it with the first of them.
    ColorPointer* pointer = m_colorPointer.Get();
    ColorImage* selected = pointer ? pointer->GetColorImage() : nullptr;
    if (selected && !selected->IsDisabled() && selected->HasExactly(color)) {
        selected->Disable();
    } else {
        for (ColorsPage* page : GetColorsPages())
            if (page->DisableColor(color)) break;
    }
    // Goes through the same filter as other counts, so finishing a colour that is not selected
    // leaves the badge alone.
    OnColorCount(color, 0);
}

void ColorsPanel::OnNumberComplete(Color color, int number)
{
    // The number identifies the swatch, so the search by colour and the preference for the
    // selected swatch in OnColorCompleteHandler are not needed here.
    for (ColorsPage* page : GetColorsPages())
        for (ColorImage* swatch : page->GetColorImages())
            if (swatch->GetColorIndex() == number && !swatch->IsDisabled()) swatch->Disable();
    OnNumberCount(color, 0, number);
}

void ColorsPanel::OnIndexChangedHandler(int index)
{
    if (index == 0 && !AppData::GetSpecPageOpened()) AppData::SetSpecPageOpened(true);
    // Any index above 0 switches both booster modes off. This comes before the range check, so it
    // also holds for a page that got no dot.
    if (index > 0)
        if (WorkbookModel* models = WorkbookModel::Instance()) {
            SpecBoostersModel& boosters = models->GetSpecBoostersModel();
            boosters.SetBombMode(false);
            boosters.SetLassoMode(false);
        }
    const int count = static_cast<int>(m_points.size());
    if (index < 0 || index >= count) return;
    // Every dot is written, which also dims the one that was active before.
    for (int i = 0; i < count; ++i)
        UIExtents::SetAlpha(m_points[static_cast<std::size_t>(i)].Get(), i == index ? ActiveDotAlpha : IdleDotAlpha);
}

void ColorsPanel::OnPaintPixel(Color color)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayColor();
    // The sound plays in both modes; the burst below needs 3D and a second pool, as it is taken
    // from poolers[1].
    if (!isWorking3D || poolers.size() < 2) return;
    ObjectPool* pool = poolers[1].Get();
    GameObject* effect = pool ? pool->GetPooledObject() : nullptr;
    if (!effect) return;   // every burst is in use and the pool may not grow
    if (const Camera* camera = Camera::Main()) {
        const Vector2 pointer = Input::MousePosition();
        // The near clip plane as depth puts the burst in front of the scene under the pointer.
        // Without a main camera it keeps the position of its last use.
        effect->GetTransform().SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->nearClipPlane()}));
    }
    // A pooled object comes back with the state of its last use, so scale and colours are set anew
    // each time.
    effect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    effect->SetActive(true);
    if (ParticleSystem* burst = effect->GetComponent<ParticleSystem>()) burst->startColor = color;
    // The child has a particle system of its own and would keep its old colour if just the parent
    // were tinted.
    if (Transform* child = effect->GetTransform().Find(EffectChildName))
        if (ParticleSystem* inner = child->GetGameObject().GetComponent<ParticleSystem>()) inner->startColor = color;
    StartRoutine(DeactivateLaterCoroutine(effect));
}

// The handle is taken by value so that it lives in the coroutine across the wait; the effect may
// be destroyed within that second, and Get then gives null.
Routine ColorsPanel::DeactivateLaterCoroutine(Handle<GameObject> effect)
{
    co_await WaitSeconds(EffectSeconds);
    if (GameObject* object = effect.Get()) object->SetActive(false);
}
