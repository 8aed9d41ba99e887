#pragma once
#include "engine/core/Event.h"
#include "engine/render/Color.h"

// The colour selected on the palette. Until the palette selects its first
// swatch it is transparent black, which no cell is painted with.
class CurrentColorModel {
public:
    // The flag is always true; listeners get the model itself to read the colour.
    Event<CurrentColorModel&, bool> OnStateChanged;

    // Stores the colour, then raises OnStateChanged, also when it did not change.
    void UpdateColor(Color color);

    Color GetColor() const { return m_color; }
    // Stores without an event.
    void SetColor(Color color) { m_color = color; }

private:
    Color m_color = Color::clear;
};
