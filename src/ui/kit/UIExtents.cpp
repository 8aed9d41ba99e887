/*
 * Replaces a graphic's alpha by reading its colour, editing the copy and writing it back, and
 * judges a colour's darkness from its weighted luminance.
 */
#include "src/ui/kit/UIExtents.h"

#include "engine/ui/Graphic.h"

void UIExtents::SetAlpha(Graphic* graphic, float alpha)
{
    if (!graphic) return;
    Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

bool UIExtents::IsDark(Color color)
{
    const double luminance = 0.299 * static_cast<double>(color.r) + 0.587 * static_cast<double>(color.g) +
                             0.114 * static_cast<double>(color.b);
    return 1.0 - luminance >= 0.5;
}
