#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Decides the scale factor of the canvas on its object. With ScaleWithScreenSize
// the canvas keeps the reference resolution's size in the matched dimension:
// the scale is interpolated in log2 space between width/refWidth and
// height/refHeight by matchWidthOrHeight (0 matches the width, 1 the height),
// or the smaller (Expand) or the larger (Shrink) of the two ratios.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode GetUiScaleMode() const { return m_scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_scaleMode = mode; Refresh(); }
    float GetScaleFactor() const { return m_scaleFactor; }   // for ConstantPixelSize
    void SetScaleFactor(float scale) { m_scaleFactor = scale; Refresh(); }
    Vector2 GetReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; Refresh(); }
    ScreenMatchMode GetScreenMatchMode() const { return m_matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_matchMode = mode; Refresh(); }
    float GetMatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; Refresh(); }

    // The scale for a screen of the given size in pixels; 1 for an empty screen.
    float ComputeScaleFactor(Vector2 screenPixels) const;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    void Refresh();

    ScaleMode m_scaleMode = ScaleMode::ScaleWithScreenSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_matchWidthOrHeight = 0.0f;
};
