#pragma once

// Whether the device has a network at all; it says nothing about whether the
// content server answers.
class InternetConnection {
public:
    static bool IsAvailable();
};
