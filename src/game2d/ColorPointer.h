#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ColorImage;
class GameObject;
class Image;

// The selection frame of the palette: it sits on the selected swatch,
// covering it exactly, and moves with every selection.
class ColorPointer : public Component {
public:
    // Unselects the swatch it leaves, selects the new one and becomes its child.
    void UpdateColor(ColorImage* colorImage);

    ColorImage* GetColorImage() const { return m_colorImage.Get(); }

    // Template wiring.
    void SetImage(Image* image);
    void SetIphoneXAngle(GameObject* corner);

private:
    Handle<ColorImage> m_colorImage;
    Handle<Image> m_image;
    Handle<GameObject> m_iphoneXAngle;
};
