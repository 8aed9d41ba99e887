#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;
class Image;
class Sprite;

// The highlight button of the palette's tools page: flips the stored highlight
// setting ("bulb_mode"), which shows or hides the grid that marks the cells of
// the selected colour. The setting outlives the picture and the app.
class BulbButton : public Component {
public:
    void Click();
    // The button's look and the highlight grid follow the stored setting.
    void UpdateState();

    // Scene wiring. Without a grid set here the button takes the colouring
    // engine's highlight grid when it first runs.
    void SetHighlightedGrid(GameObject* grid);
    void SetImage(Image* image);
    void SetSprites(std::shared_ptr<Sprite> enabled, std::shared_ptr<Sprite> disabled);

protected:
    void Start() override;

private:
    Handle<GameObject> m_highlightedGrid;
    Handle<Image> m_image;
    std::shared_ptr<Sprite> m_enableSprite;
    std::shared_ptr<Sprite> m_disableSprite;
};
