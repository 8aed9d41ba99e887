#pragma once
#include <functional>

enum class Permission { Camera, WriteStorage };

// Run-time permissions the player grants or refuses. The answer comes on the
// main thread, possibly inside the call itself; an empty callback is allowed.
class Permissions {
public:
    using Answer = std::function<void(bool granted)>;

    virtual ~Permissions() = default;
    virtual bool HasPermission(Permission permission) const = 0;
    // Asking again for a granted permission answers true at once.
    virtual void Request(Permission permission, Answer onAnswer) = 0;
};
