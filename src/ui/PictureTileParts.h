#pragma once

class GameObject;
class RawImage;

// What the picture-tile template hands a tile, the library's (ImagePreview)
// or my works' (MyWorkPreview): the icon, the filter over it, the waiting
// indicator, the completed mark and the 3D mark.
struct PictureTileParts {
    RawImage* image = nullptr;
    RawImage* filterImage = nullptr;
    GameObject* imageWaiter = nullptr;
    GameObject* completedMark = nullptr;
    GameObject* mark3D = nullptr;
};
