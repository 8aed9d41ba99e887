/*
 * Computes a canvas's scale from the screen size and the settings. Refresh makes the canvas on the
 * same object apply a change at once; without a canvas it does nothing.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

float CanvasScaler::ComputeScaleFactor(Vector2 screenPixels) const
{
    if (m_scaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f)
        return 1.0f;
    const float widthRatio = screenPixels.x / m_referenceResolution.x;
    const float heightRatio = screenPixels.y / m_referenceResolution.y;
    switch (m_matchMode) {
    case ScreenMatchMode::Expand: return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink: return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // In log space, so that halving one side and doubling the other cancel out.
    const float match = Mathf::Clamp01(m_matchWidthOrHeight);
    // A 2160 x 960 screen against 1080 x 1920 has ratios 2 and 0.5, so logs 1 and -1; match 0.5
    // gives 0, a scale of 1, where a plain average would give 1.25.
    const float logScale = std::log2(widthRatio) + (std::log2(heightRatio) - std::log2(widthRatio)) * match;
    return std::exp2(logScale);
}

void CanvasScaler::Refresh()
{
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->RefreshScreenSize();
}
