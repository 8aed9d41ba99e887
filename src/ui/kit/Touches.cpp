/*
 * Filters the engine's touch list down to the fingers still pressed, and takes one pointer
 * position from them or the mouse.
 */
#include "src/ui/kit/Touches.h"

std::vector<Touch> Touches::Down()
{
    std::vector<Touch> down;
    for (const Touch& touch : Input::Touches())
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) down.push_back(touch);
    return down;
}

Vector2 Touches::PointerPosition()
{
    const std::vector<Touch> down = Down();
    return down.empty() ? Input::MousePosition() : down.front().position;
}
