#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <string>

class Canvas;
class RectTransform;
class Text;

// Gives its label the largest font size between MinSize and MaxSize at which
// the text fits the label's rectangle. A dynamic font is handed to the
// toolkit's own best fit; for a fixed-size (bitmap) font the words are measured
// once, with the widths the label draws, and the size is searched by halving
// the interval while wrapping is simulated. For its first second on screen the
// component also refits by itself when the text changes or the rectangle grows.
class BestFit : public Component {
public:
    int GetMinSize() const { return m_minSize; }
    void SetMinSize(int size) { m_minSize = size; }
    int GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(int size) { m_maxSize = size; }
    bool GetEnableAfterRefit() const { return m_enableAfterRefit; }
    void SetEnableAfterRefit(bool enable) { m_enableAfterRefit = enable; }

    // Fits the label's current text; translated labels call it after setting it.
    void Refit();

protected:
    void Start() override;
    void Update() override;

private:
    void TakeLabel();
    Routine FindCanvasCoroutine();
    void FindCanvas();
    bool IsCanvasOff() const;
    void Fit();
    void RefitFromWatch();

    float timer = 1.0f;            // seconds of watching left
    int m_minSize = 16;
    int m_maxSize = 16;
    bool m_enableAfterRefit = false;
    Handle<RectTransform> m_transform;
    Handle<Text> m_text;
    std::string m_textText;        // the text last fitted
    bool m_textEnabled = true;     // whether the label was enabled before the refit
    Rect m_rect{};                 // the rectangle at the last bitmap-font refit or shrink
    Handle<Canvas> m_parentCanvas;
    bool m_waitAndRefit = false;   // a refit was asked while the canvas was off
};
