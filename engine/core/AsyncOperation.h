#pragma once

// Something that finishes on a later frame: a scene load, a download, an
// unload of unused assets. Routines wait on it with WaitFor.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;   // 0 to 1
};
