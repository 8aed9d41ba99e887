#pragma once
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

// A radial burst: numParticles particles fly out from the centre to maxRadius
// and fade over processLifetime, `loops` times. The object stays hidden until
// Reset starts a burst; after the last loop it hides again, or, when told not
// to, only this component stops (and a later Reset leaves its particles at the
// centre). The loop count is set when the component starts, so a second burst
// runs one loop.
class RadialParticlesScript : public Component {
public:
    int numParticles = 8;
    float maxRadius = 2.0f;
    float processLifetime = 1.0f;
    float particleSize = 1.0f;
    int loops = 3;
    float currDegrees = 0.0f;
    float curveRate = 0.0f;
    float currRadius = 0.0f;
    int currLoop = 0;
    bool deactivateOnComplete = true;
    std::vector<Particle> particles;

    void Reset(bool deactivateGO);

protected:
    void Start() override;
    void Update() override;

private:
    void Push();
};
