#pragma once

class Camera;
class CameraManager;
class Canvas;
class CanvasScaler;
class ColoringVideo;
class GameObject;
class Loupe;
class NumberColoring;
class RectTransform;

// The objects of "2DScene" as Build2DScene makes them. Pointers are good
// while the scene is loaded; hold Handles to keep them across frames.
struct Scene2D {
    Canvas* canvas = nullptr;                 // "Canvas", 1080 canvas units wide
    RectTransform* window = nullptr;          // "workbook", the game window's rectangle
    RectTransform* workspace = nullptr;       // "workspace": the picture's part of the window
    Camera* mainCamera = nullptr;             // the picture camera, tagged "MainCamera"
    Camera* backCamera = nullptr;             // the background, off until the picture opens
    Camera* loupeCamera = nullptr;
    Camera* videoCamera = nullptr;
    CameraManager* cameraManager = nullptr;
    Loupe* loupe = nullptr;
    NumberColoring* numberColoring = nullptr;
    ColoringVideo* coloringVideo = nullptr;
};

// Builds the 2D game's scene: the canvas with the game window's rectangles
// (top bar, workspace, bottom panel) and the loupe, the background, picture
// and loupe cameras, the CameraManager, the colouring engine with its layers,
// and the replay with its own layers and camera.
Scene2D Build2DScene();

namespace Scene2DLayout {
// Canvas units of the bars around the workspace.
inline constexpr float TopBarUnits = 150.0f;
inline constexpr float BottomPanelUnits = 470.0f;
inline constexpr float LoupeUnits = 300.0f;
// The replay's layers and camera keep to this layer, which the picture camera does not draw.
inline constexpr const char* VideoLayer = "Video";
// The canvas height the scaler will give this screen, for a fixed-height workspace.
float CanvasHeightFor(const CanvasScaler& scaler);
}  // namespace Scene2DLayout
