#pragma once
#include <memory>
#include <string>
#include <vector>

#include "src/game2d/ColouringWindow.h"

class Animator;
class Button;
class ColorsPanel;
class GameObject;
class Graphic;
class NewWorkbook;
class RectTransform;
class Sprite;
class Transform;
class NewWorkbookManager;
struct Scene2D;

// The game window of "2DScene" as the scene holds it: the resident window
// "workbook" of the scene's window manager with its top bar (back, brush
// switcher, replay), the palette at the bottom with its tools page, page dots
// and cells-left badge, the touch surface over the picture, the cover that
// hides the picture while it is set up, and the completion plate. Also the
// object templates the palette makes its pages, swatches and dots from.
// Sizes are canvas units of the 1080-unit-wide canvas.
class NewWorkbookTemplate {
public:
    static constexpr const char* ColorsPageTemplate = "colors_page";
    static constexpr const char* ColorImageTemplate = "color_image";
    static constexpr const char* PagePointTemplate = "page_point";

    static constexpr float TopBarUnits = 150.0f;
    static constexpr float PointsUnits = 56.0f;
    // Of the canvas height: the palette's height before it lays itself out,
    // which picks how many swatches a row holds (8 on a 9:16 phone, fewer on
    // taller ones, more on tablets).
    static constexpr float PaletteDesignShare = 0.6f;

    // Registers the palette's object templates (again harmlessly).
    static void RegisterTemplates();
    // Builds the window into the scene's "workbook" rectangle, puts the
    // scene's window manager on its canvas, and wires the session to the
    // scene's engine, camera, replay and window. The window is left hidden.
    static NewWorkbook* Build(NewWorkbookManager& session, const Scene2D& scene);

    // The pieces the 3D game window is made of as well.
    // The top bar across the content's top, with its shadow below, and no buttons.
    static RectTransform* BuildTopBarFrame(RectTransform& content);
    // A square button of the top bar: at the left edge when rightInset < 0,
    // else rightInset units from the right edge.
    static Button* BarButton(const std::string& name, Transform& bar, float rightInset, std::shared_ptr<Sprite> icon);
    struct PaletteBuild {
        RectTransform* bottomBar = nullptr;
        ColorsPanel* panel = nullptr;
        Animator* hint = nullptr;
    };
    // The bottom bar holding the palette, its pages, tools page, dots and badge.
    static PaletteBuild BuildPalette(RectTransform& content, float canvasWidth, float canvasHeight);
    struct PlateBuild {
        GameObject* plane = nullptr;
        std::vector<Graphic*> elements;
        Button* ok = nullptr;
        Button* close = nullptr;
    };
    // The completion plate over the whole window, hidden; its buttons are left unbound.
    static PlateBuild BuildCompletionPlate(RectTransform& window);
    // The window's wiring from the pieces above: one top bar, the palette's bar below.
    static ColouringWindow::Parts PartsOf(RectTransform& content, RectTransform& topBar, const PaletteBuild& palette,
                                          GameObject& blockPlane, const PlateBuild& plate, RectTransform* workspace);
};
