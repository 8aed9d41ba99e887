/*
 * Hands the selection from one swatch to the next and stretches the frame over the new swatch by
 * making it a child.
 */
#include "src/game2d/ColorPointer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/game2d/ColorImage.h"

void ColorPointer::SetImage(Image* image) { m_image = image; }
void ColorPointer::SetIphoneXAngle(GameObject* corner) { m_iphoneXAngle = corner; }

void ColorPointer::UpdateColor(ColorImage* colorImage)
{
    // The same swatch passed twice is unselected here and selected again below.
    if (ColorImage* previous = m_colorImage.Get()) previous->Unselect();
    m_colorImage = colorImage;
    // Null leaves the frame where it stands, with no swatch recorded as selected.
    if (!colorImage) return;
    colorImage->Select();
    RectTransform& frame = EnsureRectTransform(GetGameObject());
    frame.SetParent(&colorImage->GetTransform(), false);
    frame.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    frame.SetSizeDelta({0.0f, 0.0f});
    frame.SetAnchoredPosition({0.0f, 0.0f});
    frame.SetLocalScale({1.0f, 1.0f, 1.0f});
    // Drawn over the swatch's own square and number.
    frame.SetAsLastSibling();
    if (GameObject* corner = m_iphoneXAngle.Get()) corner->SetActive(false);
}
