/*
 * Measures the distance between two fingers in the current frame and in the one before, for a
 * pinch.
 */
#include "src/game2d/MultiTouchModule.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <vector>

void MultiTouchModule::Update()
{
    std::vector<Touch> pair;
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == 0 || touch.fingerId == 1) pair.push_back(touch);
    std::sort(pair.begin(), pair.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    // Without a pair the distances keep their last values, so HasPair must be asked before they
    // are read.
    m_hasPair = pair.size() == 2;
    if (!m_hasPair) return;
    // Where the fingers were a frame ago: their positions less this frame's movement.
    const Vector2 previous0 = pair[0].position - pair[0].deltaPosition;
    const Vector2 previous1 = pair[1].position - pair[1].deltaPosition;
    m_previousDistance = Vector2::Distance(previous0, previous1);
    m_currentDistance = Vector2::Distance(pair[0].position, pair[1].position);
}
