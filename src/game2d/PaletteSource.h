#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

// What the palette panel follows outside the 2D game: the 3D game's counts,
// per number. Numbers are swatch numbers (palette position + 1); two numbers
// may share a colour, so every event names its number too. The 3D colouring
// state implements it and registers itself while it lives.
class PaletteSource {
public:
    virtual ~PaletteSource() = default;

    // (colour, cubes left, number)
    Event<Color, int, int> OnCountLeft;
    // (colour, number): the number's last cube was coloured.
    Event<Color, int> OnColorComplete;
    // (colour): the user coloured one cube.
    Event<Color> OnPaintedPixel;

    // The swatch of that number was selected.
    virtual void SetCurrentIndexCollorPallete(int number) = 0;
    // Raises OnCountLeft for the number and answers whether any is left;
    // false while nobody listens.
    virtual bool CheckColorLeft(int number, bool soundEnabled) = 0;
    // The panel is attached: puts saved progress back and starts saving.
    virtual void UpdateColors() = 0;

    // The live source; null when none is registered or it has gone.
    static PaletteSource* Current() { return dynamic_cast<PaletteSource*>(s_source.Get()); }

protected:
    static void Register(Component& source) { s_source = &source; }

private:
    static inline Handle<Component> s_source;
};
