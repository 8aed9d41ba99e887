#pragma once
#include "engine/core/Event.h"

// Hooks for tutorial hints of the tools and palettes, and a count of taps on
// the picture. Nothing raises or follows the hint events yet.
class TutorialModel {
public:
    Event<> OnToolsTutorialShow;
    Event<> OnToolsTutorialClose;
    Event<> OnPalettesTutorialShow;
    Event<> OnPalettesTutorialClose;

    void ImageClick() { ++m_imageClickCounter; }
    void ToolsButtonClick() {}
    void PalettesWindowOpened() {}

    int GetImageClickCounter() const { return m_imageClickCounter; }

private:
    int m_imageClickCounter = 0;
};
