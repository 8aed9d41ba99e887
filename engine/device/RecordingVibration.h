/*
 * Keeps a running count of vibration calls, which a test reads back later.
 */
#pragma once
#include "engine/device/Vibration.h"

// Counts pulses for tests.
class RecordingVibration : public Vibration {
public:
    void Vibrate() override { ++m_pulses; }
    int Pulses() const { return m_pulses; }
private:
    int m_pulses = 0;
};
