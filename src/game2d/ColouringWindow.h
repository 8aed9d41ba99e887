#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/ui/BaseWindow.h"

class Animator;
class ColorsPanel;
class GameObject;
class Graphic;
class RectTransform;

// What the 2D and the 3D game windows share: the top and bottom bars around
// the picture or model, which slide in from the screen edges when the window
// opens; the palette at the bottom; the cover that hides the first frames;
// the free area between the bars; and the completion plate fading in.
class ColouringWindow : public BaseWindow {
public:
    using BaseWindow::Close;
    using BaseWindow::Open;

    bool EnableBanner() const override { return true; }
    std::string WindowName() const override { return "gameScreen"; }
    // Starts the bars' slide; the window itself does not move.
    void Open() override;

    ColorsPanel* GetColorsPanel() const { return m_colorsPanel.Get(); }
    GameObject* GetCompletedPlane() const { return m_completedPlane.Get(); }
    RectTransform* GetContent() const { return m_content.Get(); }
    RectTransform* GetWorkspace() const { return m_workspace.Get(); }
    bool IsOpening() const { return m_opening.IsRunning(); }
    bool IsPlateShowing() const { return m_plate.IsRunning(); }

    // Template wiring, as the game windows' builders make it.
    struct Parts {
        RectTransform* content = nullptr;
        std::vector<RectTransform*> topPanels;
        std::vector<RectTransform*> bottomPanels;
        Animator* colorPanelAnimator = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        GameObject* blockPlane = nullptr;
        GameObject* completedPlane = nullptr;
        std::vector<Graphic*> completePlateElements;
        // The area between the bars, where the picture or the model is seen.
        RectTransform* workspace = nullptr;
    };
    void SetParts(const Parts& parts);

protected:
    // Shows the completion plate, fading in once no finger is on the screen.
    void StartPlate();
    // Hides the plate at once.
    void HidePlate();
    // Places the bottom bar at the palette's height and the workspace between the bars.
    void FitWorkspace();

private:
    Routine OpeningCoroutine();
    Routine PlateCoroutine();

    Handle<RectTransform> m_content;
    std::vector<Handle<RectTransform>> m_topPanels;
    std::vector<Handle<RectTransform>> m_bottomPanels;
    Handle<Animator> m_colorPanelAnimator;
    Handle<ColorsPanel> m_colorsPanel;
    Handle<GameObject> m_blockPlane;
    Handle<GameObject> m_completedPlane;
    std::vector<Handle<Graphic>> m_completePlateElements;
    std::vector<float> m_plateAlphas;
    Handle<RectTransform> m_workspace;

    RoutineHandle m_opening;
    RoutineHandle m_plate;
};
