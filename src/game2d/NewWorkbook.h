#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "src/ui/BaseWindow.h"

class Animator;
class ColorsPanel;
class GameObject;
class Graphic;
class NumberColoring;
class RectTransform;

// The full-screen window of the 2D game: the top bar (back, brush switcher,
// replay) and the palette at the bottom around the picture, which the
// colouring engine draws behind it, and the completion plate. It opens by
// sliding its bars in from the screen edges; the back key and the back button
// save and leave, and the window stays on the stack while the scene changes.
class NewWorkbook : public BaseWindow {
public:
    using BaseWindow::Close;
    using BaseWindow::Open;

    bool EnableBanner() const override { return true; }
    std::string WindowName() const override { return "gameScreen"; }
    void Open() override;
    // The back key: leaves the picture; answers false so the window stays on the stack.
    bool Close() override;

    // colors: the engine's palette. Once, after the saved work was applied.
    void Init(const std::vector<Color>& colors);

    void OkButtonClick();
    void BackButtonClick();
    void CloseCompletedPlateButtonClick();

    ColorsPanel* GetColorsPanel() const { return m_colorsPanel.Get(); }
    GameObject* GetCompletedPlane() const { return m_completedPlane.Get(); }
    RectTransform* GetContent() const { return m_content.Get(); }
    RectTransform* GetWorkspace() const { return m_workspace.Get(); }
    bool IsOpening() const { return m_opening.IsRunning(); }
    bool IsPlateShowing() const { return m_plate.IsRunning(); }

    // Template wiring, as the game window's builder makes it.
    struct Parts {
        RectTransform* content = nullptr;
        std::vector<RectTransform*> topPanels;
        std::vector<RectTransform*> bottomPanels;
        Animator* colorPanelAnimator = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        GameObject* blockPlane = nullptr;
        GameObject* completedPlane = nullptr;
        std::vector<Graphic*> completePlateElements;
        // The picture's area between the bars, which the 2D camera fits the picture into.
        RectTransform* workspace = nullptr;
    };
    void SetParts(const Parts& parts);

protected:
    void OnDestroy() override;

private:
    Routine OpeningCoroutine();
    Routine PlateCoroutine();
    void StartPlate();
    // Places the bottom bar at the palette's height and the workspace between the bars.
    void FitWorkspace();
    NumberColoring* Engine() const;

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
    Handle<NumberColoring> m_engine;
    int m_completeToken = 0;
};
