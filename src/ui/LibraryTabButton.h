#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

class Image;
class Sprite;
class Text;

// One of the main menu's four tab buttons: its image and label show whether
// its tab is the one selected.
class LibraryTabButton : public Component {
public:
    // What the template hands the button: the icon image with its sprite for
    // each state, and the label with its colour for each state.
    struct Parts {
        Image* image = nullptr;
        std::shared_ptr<Sprite> activeSprite;
        std::shared_ptr<Sprite> nonactiveSprite;
        Text* text = nullptr;
        Color activeColor = Color::white;
        Color nonactiveColor = Color::white;
    };
    void SetParts(const Parts& parts);

    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }

private:
    Handle<Image> m_image;
    std::shared_ptr<Sprite> m_activeSprite;
    std::shared_ptr<Sprite> m_nonactiveSprite;
    Handle<Text> m_text;
    Color m_activeColor = Color::white;
    Color m_nonactiveColor = Color::white;
    bool m_highlighted = false;
};
