#pragma once

class NewWorkbook;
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
};
