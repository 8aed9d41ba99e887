/*
 * Draws debugging widgets over the canvases in immediate mode. RunPass calls the clients once per
 * frame; the widgets they ask for answer from the pointer state at once and append draw commands,
 * which DrawOverlay turns into quads. OnPointer tests presses and scrolling against the solid
 * rectangles of the last pass and keeps the result until the next pass uses it up. A widget is
 * known only by its place in the order of calls, so that order must hold steady while a pointer is
 * held. Everything shares one LayerState, and Guard turns away widgets asked for outside a pass.
 */
#include "engine/debuggui/DebugGui.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
constexpr int OverlayOrder = 100;   // the canvases draw at 0: the layer lies over them
constexpr int SmallestFontSize = 12;
constexpr int ScreenHeightPerFontSize = 45;
constexpr float WheelStepLines = 3.0f;

constexpr Color WindowColor{0.08f, 0.08f, 0.10f, 0.88f};
constexpr Color TitleBarColor{0.20f, 0.20f, 0.26f, 0.95f};
constexpr Color ButtonColor{0.30f, 0.30f, 0.36f, 0.92f};
constexpr Color HeldColor{0.50f, 0.50f, 0.62f, 0.96f};
constexpr Color CheckBoxColor{0.14f, 0.14f, 0.17f, 0.95f};
constexpr Color CheckMarkColor{0.90f, 0.90f, 0.90f, 1.0f};
constexpr Color ScrollBarColor{1.0f, 1.0f, 1.0f, 0.30f};
constexpr Color TooltipColor{0.0f, 0.0f, 0.0f, 0.92f};

// One thing to draw, in screen pixels from the top-left: a filled box, or a text.
struct DrawCommand {
    Rect rect;
    // Empty means not clipped at all.
    std::optional<Rect> clip;
    Color color;
    bool isText = false;
    std::string text{};
    int fontSize = 0;
    bool wrap = true;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

// Where the current coordinates start on the screen, and what they are clipped to.
struct Space {
    Vector2 origin{};
    std::optional<Rect> clip;
};

// A scroll view between its Begin and End. EndScrollView needs the control and the rectangle again
// to take a press that the content left over.
struct OpenScrollView {
    int id = 0;
    Rect screenRect;
};

// The one pointer the layer follows (the first whose press it took), in
// top-left screen coordinates; press and release flags hold until the next pass.
struct PointerState {
    bool down = false;
    int pointerId = 0;
    Vector2 position{};
    // Where the pointer was at the end of the last pass; the distance from here to position is
    // what a drag moves by.
    Vector2 lastPassPosition{};
    // Kept apart from position, since the pointer may have moved on before the pass runs and the
    // press belongs to the widget where it began.
    Vector2 pressPosition{};
    bool pressed = false;
    bool released = false;
    bool canceled = false;
    float scrollSteps = 0.0f;
    Vector2 scrollPosition{};
};

struct Client {
    int id;
    std::function<void()> onGui;
};

struct LayerState {
    bool hooked = false;
    std::vector<Client> clients;
    int nextClientId = 1;
    // The frame of the last pass, so that a second call in the same frame does nothing; -1 before
    // the first.
    std::int64_t passFrame = -1;
    bool inPass = false;
    bool reportedOutsidePass = false;

    int nextControlId = 0;
    int activeControl = 0;   // the widget holding the pointer, kept from pass to pass
    bool pressTaken = false;
    int windowDragId = 0;    // the open window's drag control, 0 outside a window
    std::vector<Space> spaces;
    std::vector<OpenScrollView> scrollViews;
    std::vector<DrawCommand> commands;
    std::vector<Rect> solid, lastSolid;   // what takes pointers, clipped, this pass and the last
    std::string tooltip;
    PointerState pointer;
};

LayerState& State()
{
    static LayerState state;
    return state;
}

// The part of a inside b, or nothing when they do not overlap; rectangles that only share an edge
// do not. A missing b means no limit, while a missing result means nothing is left, so a result
// must not be handed on as a clip without a check.
std::optional<Rect> Intersect(Rect a, const std::optional<Rect>& b)
{
    if (!b) return a;
    const float xMin = std::max(a.xMin(), b->xMin()), yMin = std::max(a.yMin(), b->yMin());
    const float xMax = std::min(a.xMax(), b->xMax()), yMax = std::min(a.yMax(), b->yMax());
    if (xMax <= xMin || yMax <= yMin) return std::nullopt;
    return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

Vector2 TopLeftOf(Vector2 bottomLeft) { return {bottomLeft.x, static_cast<float>(Screen::Height()) - bottomLeft.y}; }

// Flips the vertical axis. The lower edge becomes the origin: on a screen 100 high, y 10 with
// height 20 becomes y 70.
Rect BottomLeftOf(Rect topLeft)
{
    return {topLeft.x, static_cast<float>(Screen::Height()) - topLeft.yMax(), topLeft.width, topLeft.height};
}

// Rounds outwards, so a partly covered pixel stays inside: 1.5 to 3.2 becomes x 1 with width 3.
PixelRect PixelsOf(Rect topLeft)
{
    const Rect r = BottomLeftOf(topLeft);
    const int x = static_cast<int>(std::floor(r.xMin())), y = static_cast<int>(std::floor(r.yMin()));
    return {x, y, static_cast<int>(std::ceil(r.xMax())) - x, static_cast<int>(std::ceil(r.yMax())) - y};
}

bool IsInside(Rect rect, Vector2 point) { return rect.Contains(point); }

bool HitsLastPass(Vector2 point)
{
    // Events arrive outside the pass that builds the new rectangles, so what the user last saw
    // decides.
    const std::vector<Rect>& solid = State().lastSolid;
    return std::any_of(solid.begin(), solid.end(), [point](Rect r) { return IsInside(r, point); });
}

bool Guard()
{
    // Outside a pass there is no valid space to place a widget in. The first such call is logged
    // and the rest are silent, since a misplaced call tends to repeat every frame.
    LayerState& s = State();
    if (s.inPass) return true;
    if (!s.reportedOutsidePass)
        Log::Error("debuggui: a widget was asked for outside the drawing pass; it draws nothing (said once)");
    s.reportedOutsidePass = true;
    return false;
}

const Space& CurrentSpace() { return State().spaces.back(); }

Rect ToScreen(Rect rect)
{
    const Vector2 origin = CurrentSpace().origin;
    return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

// The screen rectangle where the pointer reaches the widget: its own, clipped by what holds it.
std::optional<Rect> Reachable(Rect screenRect) { return Intersect(screenRect, CurrentSpace().clip); }

// Counts from 1 in each pass, which leaves 0 to mean that no control holds the pointer.
int NextControlId() { return ++State().nextControlId; }

// A third of the font size in whole pixels: 16 gives 5.
float Padding(int fontSize) { return std::floor(static_cast<float>(fontSize) / 3.0f); }

int SizeOr(int fontSize) { return fontSize > 0 ? fontSize : DebugGui::FontSize(); }

TextGenerationSettings TextSettings(int fontSize, Vector2 extents, bool wrap, TextAnchor anchor)
{
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.fontSize = fontSize;
    settings.textAnchor = anchor;
    settings.horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.generationExtents = extents;
    // Glyphs are placed from the lower-left corner, which BuildQuads then adds to them.
    settings.pivot = {0.0f, 0.0f};
    // Font sizes here are already in screen pixels.
    settings.scaleFactor = 1.0f;
    return settings;
}

void AddBox(Rect screenRect, Color color)
{
    // Boxes wholly outside the clip are dropped here; partly visible ones carry the clip along for
    // the renderer to cut.
    if (!Reachable(screenRect)) return;
    State().commands.push_back({screenRect, CurrentSpace().clip, color});
}

void AddText(Rect screenRect, std::string_view text, int fontSize, Color color, bool wrap, TextAnchor anchor)
{
    if (text.empty() || !Reachable(screenRect)) return;
    State().commands.push_back({screenRect, CurrentSpace().clip, color, true, std::string(text), fontSize, wrap, anchor});
}

void AddSolid(Rect screenRect)
{
    if (const std::optional<Rect> reachable = Reachable(screenRect)) State().solid.push_back(*reachable);
}

// Takes this pass's press for the control when it began inside the reachable rectangle.
void TakePressIfInside(int controlId, Rect screenRect)
{
    LayerState& s = State();
    // The first control to claim the press gets it, so the order of calls decides. Containers
    // therefore claim after their content.
    if (!s.pointer.pressed || s.pressTaken) return;
    const std::optional<Rect> reachable = Reachable(screenRect);
    if (!reachable || !IsInside(*reachable, s.pointer.pressPosition)) return;
    s.activeControl = controlId;
    s.pressTaken = true;
}

bool IsHeld(int controlId) { return State().activeControl == controlId; }

bool IsPointerOver(Rect screenRect)
{
    const std::optional<Rect> reachable = Reachable(screenRect);
    return reachable && IsInside(*reachable, State().pointer.position);
}

// The press-and-release of a button or toggle; true when it clicked.
bool Clickable(int controlId, Rect screenRect, const GuiContent& content)
{
    LayerState& s = State();
    // Claimed before the release is looked at, so a quick tap whose press and release both arrived
    // since the last pass still clicks.
    TakePressIfInside(controlId, screenRect);
    AddSolid(screenRect);
    if (!IsHeld(controlId)) return false;
    const bool over = IsPointerOver(screenRect);
    // The tooltip shows while the widget is held, not when the pointer merely passes over it.
    if (over && !content.tooltip.empty()) s.tooltip = content.tooltip;
    if (!s.pointer.released) return false;
    s.activeControl = 0;
    // Letting go outside the widget, or a canceled pointer, ends the hold without a click.
    return over && !s.pointer.canceled;
}

Vector2 PointerMovedSinceLastPass()
{
    const PointerState& p = State().pointer;
    return p.position - p.lastPassPosition;
}

void DrawTooltip()
{
    LayerState& s = State();
    if (s.tooltip.empty()) return;
    const int fontSize = DebugGui::FontSize();
    const float padding = Padding(fontSize);
    const Vector2 text = DebugGui::CalcSize(s.tooltip, fontSize);
    const float width = text.x + 2.0f * padding, height = text.y + 2.0f * padding;
    const float screenWidth = static_cast<float>(Screen::Width());
    // The upper bound is kept at 0 or more, because clamp needs ordered limits: a box 300 wide on
    // a screen of 200 starts at 0.
    const float x = std::clamp(s.pointer.position.x - width / 2.0f, 0.0f, std::max(0.0f, screenWidth - width));
    // Placed above the pointer, where a finger does not cover it, and stopped at the top edge.
    const float y = std::max(0.0f, s.pointer.position.y - height - 3.0f * padding);
    const Rect box{x, y, width, height};
    AddBox(box, TooltipColor);
    AddText({x + padding, y + padding, text.x + 1.0f, text.y}, s.tooltip, fontSize, Color::white, false, TextAnchor::UpperLeft);
}

void RunPass()
{
    LayerState& s = State();
    // Both the draw hook and the overlay drawer call this; the first in a frame does the work.
    if (s.passFrame == Time::FrameCount()) return;
    s.passFrame = Time::FrameCount();
    s.inPass = true;
    // Numbering restarts so that the same widget gets the same id in every pass, which
    // activeControl is compared with.
    s.nextControlId = 0;
    s.pressTaken = false;
    s.commands.clear();
    s.solid.clear();
    s.tooltip.clear();
    const std::vector<Client> clients = s.clients;   // a client may add or remove clients
    for (const Client& client : clients) {
        // A client removed by an earlier one during this pass is still in the copy, but must not
        // be called any more.
        const bool stillThere = std::any_of(s.clients.begin(), s.clients.end(), [&](const Client& c) { return c.id == client.id; });
        if (!stillThere) continue;
        // Each client starts at the screen's top-left corner without a clip, so a scroll view left
        // open by one does not shift the next.
        s.spaces.assign(1, Space{});
        s.scrollViews.clear();
        s.windowDragId = 0;
        client.onGui();
    }
    s.spaces.assign(1, Space{});
    DrawTooltip();
    // A release that no widget saw (it was not drawn again) still ends the hold.
    if (s.pointer.released) s.activeControl = 0;
    // The widgets have had their one look at these; left set, the same press would count again in
    // the next pass.
    s.pointer.pressed = s.pointer.released = s.pointer.canceled = false;
    s.pointer.scrollSteps = 0.0f;
    s.pointer.lastPassPosition = s.pointer.position;
    // From here on OnPointer tests against what this pass laid out.
    s.lastSolid = std::move(s.solid);
    s.solid.clear();
    s.inPass = false;
}

// A stretch of neighbouring quads with the same texture and clip, drawn in one call; first and
// count point into the shared quad list.
struct QuadRun {
    TextureRef texture;
    std::optional<PixelRect> clip;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Only the last run is extended. Joining an earlier one would save a call but change what lies
// over what: box, box, text, box gives three runs.
void AppendQuad(std::vector<Quad2D>& quads, std::vector<QuadRun>& runs, const Quad2D& quad, const TextureRef& texture,
                const std::optional<PixelRect>& clip)
{
    if (runs.empty() || !(runs.back().texture == texture) || runs.back().clip != clip)
        runs.push_back({texture, clip, quads.size(), 0});
    quads.push_back(quad);
    ++runs.back().count;
}

void BuildQuads(std::vector<Quad2D>& quads, std::vector<QuadRun>& runs)
{
    const std::shared_ptr<Font> font = Font::Default();
    const TextureRef glyphs = font ? TextureRef(font->GetTexture()) : TextureRef();
    for (const DrawCommand& command : State().commands) {
        const std::optional<PixelRect> clip = command.clip ? std::optional<PixelRect>(PixelsOf(*command.clip)) : std::nullopt;
        const Rect placed = BottomLeftOf(command.rect);
        if (!command.isText) {
            AppendQuad(quads, runs, Renderer::RectQuad(placed, {0.0f, 0.0f, 1.0f, 1.0f}, command.color), {}, clip);
            continue;
        }
        // Without a font the boxes are still drawn.
        if (!font) continue;
        TextGenerator generator;
        generator.Populate(command.text, TextSettings(command.fontSize, {command.rect.width, command.rect.height},
                                                      command.wrap, command.anchor));
        for (const UiQuad& glyph : generator.GetMesh().Quads()) {
            Quad2D quad;
            for (int i = 0; i < 4; ++i)
                quad.corners[i] = {glyph.corners[i].x + placed.x, glyph.corners[i].y + placed.y, 0.0f};
            quad.uv = glyph.uv;
            quad.color = glyph.color * command.color;
            AppendQuad(quads, runs, quad, glyphs, clip);
        }
    }
}

void DrawOverlay()
{
    RunPass();
    if (State().commands.empty()) return;
    std::vector<Quad2D> quads;
    std::vector<QuadRun> runs;
    // A glyph that makes the atlas start over leaves the texts placed before it pointing at nothing: build again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads.clear();
        runs.clear();
        // Compared after building to learn whether placing the glyphs replaced the atlas; the
        // second attempt is used either way.
        const std::uint64_t atlas = Font::AtlasGeneration();
        BuildQuads(quads, runs);
        if (Font::AtlasGeneration() == atlas) break;
    }
    for (const QuadRun& run : runs) {
        QuadStyle style;
        style.texture = run.texture;
        style.clip = run.clip;
        Renderer::DrawQuads(std::span<const Quad2D>(quads.data() + run.first, run.count), style);
    }
}

bool OnPointer(const OverlayPointerEvent& event)
{
    using Kind = OverlayPointerEvent::Kind;
    PointerState& p = State().pointer;
    // Events count y from the bottom, the layer from the top.
    const Vector2 at = TopLeftOf(event.position);
    const bool followed = p.down && event.pointerId == p.pointerId;
    switch (event.kind) {
    case Kind::Press:
        if (!HitsLastPass(at)) return false;
        // A second finger on the layer is kept from the UI, and otherwise ignored.
        if (p.down || p.pressed || p.released) return true;
        // All three positions start at the press, so a drag begins with no movement instead of a
        // jump from where the last pointer was. Wheel steps still waiting for the pass are carried
        // over.
        p = {true, event.pointerId, at, at, at, true, false, false, p.scrollSteps, p.scrollPosition};
        return true;
    case Kind::Move:
        if (followed) p.position = at;
        return true;
    case Kind::Release:
    case Kind::Cancel:
        if (!followed) return true;
        // A cancel keeps the last position that was followed.
        if (event.kind == Kind::Release) p.position = at;
        p.down = false;
        // The pointer is up from now on, but the release waits for the next pass, where the
        // holding widget sees it.
        p.released = true;
        p.canceled = event.kind == Kind::Cancel;
        return true;
    case Kind::Scroll:
        if (!HitsLastPass(at)) return false;
        // Several wheel events between two passes add up.
        p.scrollSteps += event.scrollSteps;
        p.scrollPosition = at;
        return true;
    }
    return false;
}

// Leaves hooked set, since the hooks stay registered, and lets nextClientId run on, so an id from
// before the reset cannot remove a newer client.
void ResetLayer()
{
    LayerState& s = State();
    s.clients.clear();
    s.passFrame = -1;
    s.activeControl = 0;
    s.commands.clear();
    s.solid.clear();
    s.lastSolid.clear();
    s.pointer = {};
}

// Called with each client added, but registers only once; a second registration would run the
// hooks twice per frame.
void EnsureHooks()
{
    LayerState& s = State();
    if (s.hooked) return;
    s.hooked = true;
    // Whichever comes first in the draw phase runs the pass; the overlay then draws what it built.
    FrameHooks::Add(FramePhase::Draw, [] { RunPass(); });
    FrameHooks::Add(FramePhase::Reset, [] { ResetLayer(); });
    Renderer::AddOverlayDrawer([] { DrawOverlay(); }, OverlayOrder);
    EventSystem::AddOverlayPointerListener([](const OverlayPointerEvent& event) { return OnPointer(event); });
}
}  // namespace

int DebugGui::AddClient(std::function<void()> onGui)
{
    EnsureHooks();
    LayerState& s = State();
    s.clients.push_back({s.nextClientId, std::move(onGui)});
    return s.nextClientId++;
}

void DebugGui::RemoveClient(int id)
{
    // May be called from inside a client's own callback, because RunPass walks a copy of the list.
    std::erase_if(State().clients, [id](const Client& c) { return c.id == id; });
}

bool DebugGui::IsInPass() { return State().inPass; }

// Follows the screen height: 1080 pixels give 24, while 480 would give 10 and is raised to 12.
int DebugGui::FontSize() { return std::max(SmallestFontSize, Screen::Height() / ScreenHeightPerFontSize); }

float DebugGui::LineHeight(int fontSize)
{
    const int size = SizeOr(fontSize);
    const std::shared_ptr<Font> font = Font::Default();
    const float spacing = font ? font->LineSpacing(FontStyle::Normal) : 1.2f;
    // Rounded up to whole pixels: size 16 with a spacing of 1.2 is 19.2 and becomes 20.
    return std::ceil(spacing * static_cast<float>(size));
}

float DebugGui::TitleBarHeight()
{
    const int size = FontSize();
    return LineHeight(size) + Padding(size);
}

// The size of the text without wrapping. Height comes from the line breaks, so "a\nb" is two lines
// high and an empty text still one. Without a font the size is zero.
Vector2 DebugGui::CalcSize(std::string_view text, int fontSize)
{
    const int size = SizeOr(fontSize);
    if (!Font::Default()) return {};
    const TextGenerationSettings settings = TextSettings(size, {}, false, TextAnchor::UpperLeft);
    const float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    return {std::ceil(TextGenerator::GetPreferredWidth(text, settings)), lines * LineHeight(size)};
}

float DebugGui::CalcHeight(std::string_view text, float width, int fontSize)
{
    const int size = SizeOr(fontSize);
    if (!Font::Default()) return 0.0f;
    const float height = TextGenerator::GetPreferredHeight(text, TextSettings(size, {width, 0.0f}, true, TextAnchor::UpperLeft));
    // At least one line, so an empty text keeps its place in a layout.
    return std::max(std::ceil(height), LineHeight(size));
}

Vector2 DebugGui::ButtonSize(const GuiContent& content)
{
    const int size = FontSize();
    const Vector2 text = CalcSize(content.text, size);
    return {text.x + 2.0f * Padding(size), text.y + 2.0f * Padding(size)};
}

Vector2 DebugGui::ToggleSize(const GuiContent& content)
{
    const Vector2 button = ButtonSize(content);
    // One line height more than a button leaves room for the check box, which Toggle never draws
    // wider than that.
    return {button.x + LineHeight(FontSize()), button.y};
}

void DebugGui::Label(Rect rect, std::string_view text, const GuiTextStyle& style)
{
    if (!Guard()) return;
    AddText(ToScreen(rect), text, SizeOr(style.fontSize), style.color, style.wrap, TextAnchor::UpperLeft);
}

bool DebugGui::Button(Rect rect, const GuiContent& content)
{
    if (!Guard()) return false;
    const int id = NextControlId();
    const Rect screenRect = ToScreen(rect);
    const bool clicked = Clickable(id, screenRect, content);
    // Drawn after Clickable, so the colour already reflects a press or release of this pass.
    AddBox(screenRect, IsHeld(id) && IsPointerOver(screenRect) ? HeldColor : ButtonColor);
    AddText(screenRect, content.text, FontSize(), Color::white, false, TextAnchor::MiddleCenter);
    return clicked;
}

// The caller keeps the value and passes it back in each time; the result is the value after a
// click, and the mark is drawn from it in the same pass.
bool DebugGui::Toggle(Rect rect, bool on, const GuiContent& content)
{
    if (!Guard()) return on;
    const int id = NextControlId();
    const Rect screenRect = ToScreen(rect);
    const bool clicked = Clickable(id, screenRect, content);
    const bool value = clicked ? !on : on;
    const int size = FontSize();
    const float padding = Padding(size);
    // The box shrinks in a low rectangle so that it stays inside.
    const float side = std::min(LineHeight(size), screenRect.height - padding);
    const Rect box{screenRect.x + padding, screenRect.y + (screenRect.height - side) / 2.0f, side, side};
    if (IsHeld(id) && IsPointerOver(screenRect)) AddBox(screenRect, HeldColor);
    AddBox(box, CheckBoxColor);
    if (value) {
        // A quarter on each side: a box of 20 gets a mark of 10 in its middle.
        const float inset = std::ceil(side / 4.0f);
        AddBox({box.x + inset, box.y + inset, side - 2.0f * inset, side - 2.0f * inset}, CheckMarkColor);
    }
    const float textX = box.xMax() + padding;
    AddText({textX, screenRect.y, std::max(0.0f, screenRect.xMax() - textX), screenRect.height}, content.text, size,
            Color::white, false, TextAnchor::MiddleLeft);
    return value;
}

// The caller keeps the scroll position: it passes in the last one and stores what comes back.
// Content is placed in viewRect's coordinates until EndScrollView, which must follow.
Vector2 DebugGui::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
{
    if (!Guard()) return scrollPosition;
    LayerState& s = State();
    const int id = NextControlId();
    const Rect screenRect = ToScreen(position);
    // The content follows the pointer, so moving up by 10 raises the scroll position by 10. The
    // hold itself was taken by EndScrollView in an earlier pass.
    if (IsHeld(id)) scrollPosition -= PointerMovedSinceLastPass();
    if (s.pointer.scrollSteps != 0.0f) {
        const std::optional<Rect> reachable = Reachable(screenRect);
        if (reachable && IsInside(*reachable, s.pointer.scrollPosition)) {
            scrollPosition.y -= s.pointer.scrollSteps * WheelStepLines * LineHeight();
            // Used up, so a view asked for later under the same point does not scroll as well.
            s.pointer.scrollSteps = 0.0f;
        }
    }
    const float maxX = std::max(0.0f, viewRect.width - position.width);
    const float maxY = std::max(0.0f, viewRect.height - position.height);
    // Also pulls the position back when the content has become shorter; content that fits leaves
    // only 0.
    scrollPosition = {std::clamp(scrollPosition.x, 0.0f, maxX), std::clamp(scrollPosition.y, 0.0f, maxY)};

    if (maxY > 0.0f) {
        // A thin bar at the right edge shows where the view is in the content.
        const float barWidth = std::max(2.0f, Padding(FontSize()) / 2.0f);
        // The bar takes the share of the height that is visible: a view of 200 over content of 800
        // gets 50. At scroll 300 of 600 it then starts at 75, half of the free 150.
        const float barHeight = std::max(barWidth * 4.0f, screenRect.height * position.height / viewRect.height);
        const float barY = screenRect.y + (screenRect.height - barHeight) * (scrollPosition.y / maxY);
        AddBox({screenRect.xMax() - barWidth, barY, barWidth, barHeight}, ScrollBarColor);
    }
    const std::optional<Rect> clip = Reachable(screenRect);
    // Shifts the content so that its scrolled-to point meets the view's corner: a view at y 100
    // scrolled by 30 has its origin at 70, and content at y 30 shows at 100.
    const Vector2 origin{screenRect.x - scrollPosition.x - viewRect.x, screenRect.y - scrollPosition.y - viewRect.y};
    // A view that is wholly hidden gets an empty rectangle, because a missing clip would mean no
    // limit and show its content everywhere.
    s.spaces.push_back({origin, clip ? *clip : Rect{screenRect.x, screenRect.y, 0.0f, 0.0f}});
    s.scrollViews.push_back({id, screenRect});
    return scrollPosition;
}

void DebugGui::EndScrollView()
{
    if (!Guard()) return;
    LayerState& s = State();
    if (s.scrollViews.empty() || s.spaces.size() < 2) {
        Log::Error("debuggui: EndScrollView without a BeginScrollView; ignored");
        return;
    }
    const OpenScrollView view = s.scrollViews.back();
    s.scrollViews.pop_back();
    // Closed before the press is claimed, so the view is tested against the clip of what holds it
    // and not its own.
    s.spaces.pop_back();
    // Widgets inside had the first say; a press left over drags the content.
    TakePressIfInside(view.id, view.screenRect);
    AddSolid(view.screenRect);
    // The view runs no Clickable, so it has to end its own hold; this also covers a press and
    // release within one pass.
    if (IsHeld(view.id) && s.pointer.released) s.activeControl = 0;
}

// Draws the frame, runs the body in coordinates that start at the window's corner, and returns the
// rectangle after dragging. The caller must pass that back next time, or the window springs back.
Rect DebugGui::Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title)
{
    if (!Guard()) return rect;
    LayerState& s = State();
    // Both ids are taken before the body runs, so they do not depend on how many widgets it asks
    // for.
    const int dragId = NextControlId();
    const int bodyId = NextControlId();
    // Moved before anything is drawn, so frame and content follow the pointer in the same pass.
    if (IsHeld(dragId)) {
        const Vector2 moved = PointerMovedSinceLastPass();
        rect.x += moved.x;
        rect.y += moved.y;
    }
    // Windows lie in screen coordinates wherever they are asked for.
    const std::vector<Space> outer = std::exchange(s.spaces, {Space{}});
    // Saved and put back at the end, so after a window opened inside another's body DragWindow
    // means the outer one again.
    const int outerDragId = std::exchange(s.windowDragId, dragId);
    const int size = FontSize();
    AddBox(rect, WindowColor);
    AddBox({rect.x, rect.y, rect.width, TitleBarHeight()}, TitleBarColor);
    AddText({rect.x + Padding(size), rect.y, std::max(0.0f, rect.width - 2.0f * Padding(size)), TitleBarHeight()}, title,
            size, Color::white, false, TextAnchor::MiddleLeft);

    s.spaces.push_back({{rect.x, rect.y}, Reachable(rect)});
    if (body) body(id);
    s.spaces.pop_back();
    // What the body left of the press stays with the window rather than reaching the UI under it.
    TakePressIfInside(bodyId, rect);
    AddSolid(rect);
    // The drag control may have been claimed by DragWindow in the body; neither it nor the body
    // control has another place that ends its hold on release.
    if (s.pointer.released && (IsHeld(dragId) || IsHeld(bodyId))) s.activeControl = 0;
    s.windowDragId = outerDragId;
    s.spaces = outer;
    return rect;
}

// Lets a press in the area, given in the window's own coordinates, move the window; the next
// Window call applies the movement. Widgets asked for earlier in the body keep their presses, so
// calling this last makes the rest of the area a handle.
void DebugGui::DragWindow(Rect area)
{
    if (!Guard()) return;
    LayerState& s = State();
    if (!s.windowDragId) {
        Log::Error("debuggui: DragWindow outside a window's body; ignored");
        return;
    }
    TakePressIfInside(s.windowDragId, ToScreen(area));
}
