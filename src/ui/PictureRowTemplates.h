#pragma once
#include "src/ui/PictureTileParts.h"


class Button;
class GameObject;
class ImagePreview;
class MyWorkPreview;
class RectTransform;

// The templates of the grid rows ("library_row", "my_works_row": two tiles
// each, 20 units apart) and the picture tile they and the today tile are
// made of: a white card with the icon inset, a spinner while it loads, the
// completed mark and the 3D badge.
struct PictureTileOptions {
    bool isTodayArt = false;   // the main menu's today tile rather than a row's
};

class PictureRowTemplates {
public:
    static constexpr const char* LibraryRow = "library_row";
    static constexpr const char* MyWorksRow = "my_works_row";

    static void Register();
    static void BuildLibraryRow(GameObject& root);
    static void BuildMyWorksRow(GameObject& root);

    // The tile on an existing rectangle.
    static ImagePreview* BuildPictureTile(RectTransform& tile, PictureTileOptions options = {});
    static MyWorkPreview* BuildWorkTile(RectTransform& tile);
    // The card, icon, filter, spinner and marks on an existing rectangle, for
    // a tile of another kind; its button comes back through `button`.
    static PictureTileParts BuildTileParts(RectTransform& tile, Button** button);
    // The template's left and right tile rectangles of a row.
    static RectTransform& BuildRowRoot(GameObject& root);
    static RectTransform* BuildRowTile(const char* name, RectTransform& row, bool left);
};
