/*
 * Steps particle systems by hand on a headless platform and checks how particles start, move and
 * end. Each test makes the platform first, then gets a system from the helper and fills it by
 * playing, emitting or handing particles over. Frames of a fixed length then make ages and
 * distances exact enough to compare.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
ParticleSystem* MakeSystem(Vector3 position)
{
    GameObject* object = GameObject::Create("Burst");
    object->GetTransform().SetPosition(position);
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->startSpeed = 2.0f;
    particles->startLifetime = 0.5f;
    particles->startSize = 0.3f;
    particles->startColor = Color::red;
    return particles;
}
}  // namespace

TEST(ParticleSystem, BurstFliesAtTheStartSpeedAndDiesWithItsLifetime)
{
    HeadlessPlatform platform;
    ParticleSystem* particles = MakeSystem({1, 2, 3});
    particles->burstCount = 12;
    particles->Play();
    ASSERT_EQ(particles->particleCount(), 12);
    for (const Particle& p : particles->GetParticles()) {
        EXPECT_EQ(p.position, (Vector3{1, 2, 3}));
        EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
        EXPECT_EQ(p.color, Color::red);
        EXPECT_FLOAT_EQ(p.size, 0.3f);
    }
    // Three frames of 0.1 s at speed 2 carry each particle 0.6 from its start, still inside the
    // 0.5 s lifetime. The next three bring the age to 0.6 s, past it.
    platform.StepFrames(3, 0.1);   // the frame time moves them
    for (const Particle& p : particles->GetParticles())
        EXPECT_NEAR(Vector3::Distance(p.position, {1, 2, 3}), 0.6f, 1e-3f);
    EXPECT_TRUE(particles->IsAlive());
    platform.StepFrames(3, 0.1);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->IsAlive());   // a burst alone ends when its particles do
}

TEST(ParticleSystem, EmissionRateKeepsItAliveUntilStoppedAndMaxParticlesCaps)
{
    HeadlessPlatform platform;
    ParticleSystem* particles = MakeSystem({});
    particles->emissionRate = 20.0f;
    particles->maxParticles = 5;
    particles->Play();
    // The 0.5 s lifetime outlasts these 0.3 s, so no particle has died to make room under the cap.
    platform.StepFrames(3, 0.1);   // 6 due, 5 allowed
    EXPECT_EQ(particles->particleCount(), 5);
    particles->Stop();
    EXPECT_TRUE(particles->IsAlive());   // live particles fly on
    // With true the live particles go too, so the system is no longer alive at once, without
    // another frame.
    particles->Stop(true);
    EXPECT_FALSE(particles->IsAlive());
    particles->Emit(3);                  // emitting by hand works stopped too
    EXPECT_EQ(particles->particleCount(), 3);
}

TEST(ParticleSystem, ParticlesSetByHandAreKeptUntilTheirLifetimeEnds)
{
    HeadlessPlatform platform;
    ParticleSystem* particles = MakeSystem({});
    std::vector<Particle> placed(4);
    for (int i = 0; i < 4; ++i) {
        placed[static_cast<std::size_t>(i)].position = {static_cast<float>(i), 0, 0};
        // Gives lifetimes of 0, 0.15, 0.3 and 0.45 s, with x equal to the index so that survivors
        // can be told apart.
        placed[static_cast<std::size_t>(i)].remainingLifetime = 0.15f * static_cast<float>(i);
    }
    particles->SetParticles(placed);
    platform.Step(0.2);
    // Lifetimes 0 and 0.15 have run out; 0.3 and 0.45 remain.
    ASSERT_EQ(particles->particleCount(), 2);
    // The survivors keep their order: the particle placed at index 2 is now first, still at x = 2.
    EXPECT_EQ(particles->GetParticles()[0].position, (Vector3{2, 0, 0}));
}
