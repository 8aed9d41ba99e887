#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/services/AdvertisingTypes.h"

#include <vector>

class LayoutElement;
class RectTransform;

// A layout spacer that would keep room for an advertising banner on screens
// whose banner strategy it lists. No banner ever shows, so it never takes
// room: one frame after it is made it hides itself, or, when its list holds
// the facade's Undefined strategy, stays with a height of 0.
class BannerSpace : public Component {
public:
    Vector2 m_sizeDelta{};
    Handle<RectTransform> m_canvas;   // the nearest canvas when the template leaves it
    std::vector<BannerStrategy> m_bannerStrategies;
    float m_pixels = 50.0f;           // the banner's height in pixels of a 160 dpi screen
    Handle<LayoutElement> m_layoutElement;
    float Height = 0.0f;              // canvas units

protected:
    void Awake() override;

private:
    Routine SetUpCoroutine();
    void UpdateVisibility();
};
