/*
 * Spreads the particles evenly round a circle that widens with the sine of an angle running from 0
 * to 90 degrees over one lifetime. Start builds the array, and Reset rewinds angle, radius and
 * particles before activating the object. Each Update advances the angle, places and fades the
 * particles, and pushes the whole array to the ParticleSystem; past 90 degrees it repeats, hides
 * the object or disables itself.
 */
#include "src/ui/kit/RadialParticlesScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float QuarterTurnDegrees = 90.0f;
constexpr float RadiusOvershoot = 1.5f;
constexpr float TwoPi = 6.28318530718f;
}  // namespace

void RadialParticlesScript::Start()
{
    particles.assign(static_cast<std::size_t>(std::max(numParticles, 0)), Particle{});
    // A lifetime of 2 seconds gives 45 degrees a second; a lifetime of zero or less gets the fixed
    // rate instead of a division by zero.
    curveRate = processLifetime > 0.0f ? QuarterTurnDegrees / processLifetime : QuarterTurnDegrees;
    currLoop = loops;
    Reset(deactivateOnComplete);
    // Has to follow Reset, which activates the object.
    GetGameObject().SetActive(false);
}

void RadialParticlesScript::Push()
{
    if (auto* system = GetComponent<ParticleSystem>()) system->SetParticles(particles);
}

void RadialParticlesScript::Reset(bool deactivateGO)
{
    // currLoop is left alone here, because Update calls this between loops and keeps the count
    // itself.
    currDegrees = 0.0f;
    deactivateOnComplete = deactivateGO;
    currRadius = 0.0f;
    const float z = GetTransform().GetPosition().z;
    for (Particle& particle : particles) {
        particle.position = {0.0f, 0.0f, z};
        particle.velocity = {};
        particle.color = Color::white;
        particle.size = particleSize;
        particle.remainingLifetime = processLifetime;
        particle.startLifetime = processLifetime;
    }
    Push();
    GetGameObject().SetActive(true);
}

void RadialParticlesScript::Update()
{
    const float dt = Time::SmoothDeltaTime();
    currDegrees += curveRate * dt;
    // The overshoot makes the radius reach maxRadius early, once the sine passes 2/3 (about 42
    // degrees), and the clamp holds it there. With maxRadius 2, 30 degrees gives 0.5 * 2 * 1.5 =
    // 1.5. The inner max keeps the clamp's bounds in order if maxRadius is negative.
    currRadius = std::clamp(std::sin(currDegrees * Mathf::Deg2Rad) * maxRadius * RadiusOvershoot, 0.0f, std::max(maxRadius, 0.0f));
    const float z = GetTransform().GetPosition().z;
    const float n = static_cast<float>(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        const float angle = TwoPi * static_cast<float>(i) / n;
        particle.position = {std::cos(angle) * currRadius, std::sin(angle) * currRadius, z};
        particle.remainingLifetime -= dt;
        const bool fading = particle.remainingLifetime < processLifetime / 2.0f;
        particle.color.a = fading && processLifetime > 0.0f ? particle.remainingLifetime / processLifetime : 1.0f;
    }
    Push();
    if (currDegrees <= QuarterTurnDegrees) return;
    // With loops at 3 the count goes 2, 1, 0: two restarts, then the end.
    --currLoop;
    if (currLoop > 0) {
        Reset(deactivateOnComplete);
    } else if (deactivateOnComplete) {
        GetGameObject().SetActive(false);
    } else {
        SetEnabled(false);
    }
}
