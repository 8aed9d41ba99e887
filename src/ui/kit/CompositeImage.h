/*
 * Holds a width, a height and a pixels-per-unit figure, each 100 until set, behind plain accessors
 * that store the number as given, zero and negatives included.
 */
#pragma once
#include "engine/core/Component.h"

// A picture's size record; nothing reads it.
class CompositeImage : public Component {
public:
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    int GetPixelsPerUnit() const { return m_pixelsPerUnit; }
    void SetPixelsPerUnit(int pixelsPerUnit) { m_pixelsPerUnit = pixelsPerUnit; }

private:
    int m_width = 100;
    int m_height = 100;
    int m_pixelsPerUnit = 100;
};
