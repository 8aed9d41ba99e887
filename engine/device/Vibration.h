#pragma once

// The device's default vibration pulse: one call, one short buzz, with no
// pattern, duration or strength to choose. Whether the player wants it is
// decided by the caller (the settings), not here.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void Vibrate() = 0;
};
