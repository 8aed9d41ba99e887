#pragma once
#include <memory>

class History;
class Texture2D;

// What a saved 2D work needs of the colouring engine it is opened into
// (NumberColoring): the picture, to check and complete the progress against
// it, and the hand-over of that progress. The engine lives on a higher floor
// and implements this, so the work can apply itself without knowing it.
class IColoringEngine {
public:
    // The picture being coloured; null before one is open.
    virtual std::shared_ptr<Texture2D> GetFullTexture() const = 0;
    // The progress picture becomes the result layer, with the completed flag
    // and the work's open history log.
    virtual void ApplyResTexture(std::shared_ptr<Texture2D> tex, bool completed, History* history) = 0;

protected:
    ~IColoringEngine() = default;
};
