#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class GameObject;

// The kinds of platform a game build runs on.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

// Shows a part of a screen only on the listed platforms: on one of them the
// target is switched on; elsewhere this component's own object is hidden.
class PlatformElement : public Component {
public:
    Handle<GameObject> target;
    std::vector<RuntimePlatform> platforms;

    static RuntimePlatform CurrentPlatform() { return RuntimePlatform::LinuxPlayer; }

protected:
    void Awake() override;
};
