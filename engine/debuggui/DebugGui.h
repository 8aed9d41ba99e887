#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// A widget's text, and the hint shown above the pointer while it holds the widget down.
struct GuiContent {
    std::string text;
    std::string tooltip;

    GuiContent() = default;
    GuiContent(std::string content, std::string hint = {}) : text(std::move(content)), tooltip(std::move(hint)) {}   // NOLINT
    GuiContent(const char* content) : text(content) {}                                                            // NOLINT
};

struct GuiTextStyle {
    int fontSize = 0;            // pixels; 0: DebugGui::FontSize()
    Color color = Color::white;
    bool wrap = true;            // false: each line runs on past the rectangle's right edge, clipped by what holds it
};

// The engine's immediate-mode debug layer: buttons, toggles, labels, a scroll
// view and a draggable window, described anew by their clients in every
// drawing pass and drawn over every canvas in the renderer's overlay pass.
//
// The pass runs once a frame, in the draw phase, before the overlay is drawn
// (also with no GPU, so tests run it). Clients run in the order they were
// added. Pointers reach the layer through the UI's event system: a press that
// falls on a widget or window drawn in the last pass belongs to the layer until
// released, and the canvases beneath never hear of it; other presses go to the
// UI as before. A button clicks when the press and the release are both on it.
//
// Rectangles are screen pixels from the top-left corner, y down; inside a
// window they count from the window's top-left, inside a scroll view from the
// top-left of its content. Widgets called outside a pass draw nothing (logged once).
class DebugGui {
public:
    // Returns an id for RemoveClient. A client may add or remove clients while it runs.
    static int AddClient(std::function<void()> onGui);
    static void RemoveClient(int id);
    static bool IsInPass();

    // Sizes for the current screen: text a little over 2 % of the screen height.
    static int FontSize();
    static float LineHeight(int fontSize = 0);
    static float TitleBarHeight();
    // The text on one line per line feed; the wrapped height at a width.
    static Vector2 CalcSize(std::string_view text, int fontSize = 0);
    static float CalcHeight(std::string_view text, float width, int fontSize = 0);
    // What a button or a toggle needs to show its text whole.
    static Vector2 ButtonSize(const GuiContent& content);
    static Vector2 ToggleSize(const GuiContent& content);

    static void Label(Rect rect, std::string_view text, const GuiTextStyle& style = {});
    // True in the pass that sees the release of a press that began on it, when the release is on it too.
    static bool Button(Rect rect, const GuiContent& content);
    // The value after this pass: flipped by a click.
    static bool Toggle(Rect rect, bool on, const GuiContent& content);

    // Content of viewRect's size seen through position. Dragging a press that
    // no widget inside took scrolls it, and so does the wheel over it. Returns
    // the scroll position, kept within the content.
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static void EndScrollView();

    // A window with a title bar; body draws its content in window coordinates.
    // Returns the window's rectangle after this pass, moved when DragWindow's area is dragged.
    static Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title);
    // Inside a window's body: a press in area that no widget took drags the window.
    static void DragWindow(Rect area);
};
