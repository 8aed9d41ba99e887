#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "src/game2d/ColouringWindow.h"

class NumberColoring;

// The full-screen window of the 2D game: the top bar (back, brush switcher,
// replay) and the palette at the bottom around the picture, which the
// colouring engine draws behind it, and the completion plate. It opens by
// sliding its bars in from the screen edges; the back key and the back button
// save and leave, and the window stays on the stack while the scene changes.
class NewWorkbook : public ColouringWindow {
public:
    using ColouringWindow::Close;

    // The back key: leaves the picture; answers false so the window stays on the stack.
    bool Close() override;

    // colors: the engine's palette. Once, after the saved work was applied.
    void Init(const std::vector<Color>& colors);

    void OkButtonClick();
    void BackButtonClick();
    void CloseCompletedPlateButtonClick();

protected:
    void OnDestroy() override;

private:
    NumberColoring* Engine() const;

    Handle<NumberColoring> m_engine;
    int m_completeToken = 0;
};
