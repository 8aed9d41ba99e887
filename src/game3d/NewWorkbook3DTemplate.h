#pragma once

class GameScene;

// The 3D game's scene "3DScene" as the game holds it: the scene component
// with the colouring state and the saver, the model's object "3DVox" with its
// cube batches, the main, save and video cameras at the model's centre, and
// the canvas with its window manager and the resident game window "workbook"
// (top bar with back and share, the palette, the completion plate) over the
// touch surface that turns, zooms and colours the model.
class NewWorkbook3DTemplate {
public:
    static constexpr const char* SaveLayer = "Save3D";
    // The orthographic depth range on both sides of the cameras, which sit in
    // the model's middle: more than the largest model's diagonal.
    static constexpr float DepthRange = 500.0f;

    static GameScene* Build();
};
