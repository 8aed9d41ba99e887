#pragma once
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "src/game2d/ColouringWindow.h"

class SavedWorkData3D;

// The full-screen window over the 3D view: the top bar with the back and
// share buttons, the palette at the bottom and the completion plate. Every
// way out (back button, back key, share, the plate's OK) saves the work with
// a fresh snapshot first; leaving returns to the library page the model was
// opened from, and a second press while leaving does nothing.
class NewWorkbook3D : public ColouringWindow {
public:
    using ColouringWindow::Close;

    // The back key: saves and leaves; answers false so the window stays on the stack.
    bool Close() override;

    // Once per scene, with the numbers' colours (none when the model did not load).
    void Init(const std::vector<Color>& colors);
    void Exit();

    void BackButtonClick();
    void ShareButtonClick();
    void OkButtonClick();
    void CloseCompletedPlateButtonClick();
    void CheatButtonClick() {}

    bool IsLeaving() const { return m_leaving; }

protected:
    void OnDestroy() override;

private:
    void SaveThenLeave();
    void OnCompleted();
    // Opens the share window over the game with the saved work; false when there is none to open.
    static bool OpenShare(const std::shared_ptr<SavedWorkData3D>& work);

    int m_completeToken = 0;
    bool m_subscribed = false;
    bool m_leaving = false;
};
