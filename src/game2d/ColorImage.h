#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

class Button;
class GameObject;
class Image;
class Text;

// One swatch of the palette: a square of its colour carrying a button, the
// colour's number and a done mark. A finished colour's swatch is greyed out,
// shows the mark instead of the number and can no longer be tapped.
class ColorImage : public Component {
public:
    Event<ColorImage*> OnClick;

    // The square takes the colour; number and mark are white on dark colours, else black.
    void Init(Color color, int number);
    // Bound to the square's button: raises OnClick, then plays the click.
    void Click();
    void Select();
    void Unselect();
    void Disable();

    Color GetColor() const { return m_color; }
    // All four channels equal, without the tolerance of Color's ==.
    bool HasExactly(Color color) const
    {
        return m_color.r == color.r && m_color.g == color.g && m_color.b == color.b && m_color.a == color.a;
    }
    // The number shown: palette position + 1.
    int GetColorIndex() const { return m_colorIndex; }
    bool IsDisabled() const { return m_disabled; }

    // Template wiring.
    void SetImage(Image* image);
    void SetTitle(Text* title);
    void SetMark(GameObject* mark);
    Image* GetImage() const { return m_image.Get(); }
    Text* GetTitle() const { return m_title.Get(); }
    GameObject* GetMark() const { return m_mark.Get(); }

private:
    Handle<Image> m_image;
    Handle<Text> m_title;
    Handle<GameObject> m_mark;
    Color m_color = Color::clear;
    int m_colorIndex = 0;
    bool m_disabled = false;
};
