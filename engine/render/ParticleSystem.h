#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/RenderComponent.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Mesh;

// One particle: where it is, how it moves, how it looks and how long it has left.
struct Particle {
    Vector3 position{};   // world units, in the system's simulation space
    Vector3 velocity{};   // world units a second
    Color color = Color::white;
    float size = 1.0f;    // the quad's side in world units
    float remainingLifetime = 1.0f;
    float startLifetime = 1.0f;
};

// Bursts of small camera-facing quads: each emitted particle starts at the
// object with the start colour, size and lifetime and flies off in a random
// direction at the start speed; it dies when its lifetime runs out. Playing
// emits the burst count at once and then emissionRate particles a second.
// Without a material the particles take "UI/Default" with a round soft dot.
class ParticleSystem : public RenderComponent {
public:
    Color startColor = Color::white;
    float startSize = 0.1f;
    float startSpeed = 1.0f;
    float startLifetime = 1.0f;
    int burstCount = 0;          // emitted by Play
    float emissionRate = 0.0f;   // particles a second while playing
    int maxParticles = 1000;
    bool playOnAwake = false;
    // World space: particles stay where they were emitted when the object moves.
    // Local space: they move with it.
    bool simulateInWorldSpace = true;

    void Play();
    // Stops emitting; live particles fly on unless clear is true.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    // Emits count particles now, playing or not (up to maxParticles).
    void Emit(int count);
    bool isPlaying() const { return m_playing; }
    // Playing with something to emit, or some particle still alive.
    bool IsAlive() const;
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // The live particles, to read or to place by hand (a scripted burst);
    // particles handed in with no lifetime left die at the next update.
    std::span<const Particle> GetParticles() const { return m_particles; }
    void SetParticles(std::span<const Particle> particles);

    // Advances the particles by the given seconds (Update does it with the frame time).
    void Simulate(float seconds);

    void CollectDraws(DrawCollector& collector, const DrawView& view) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float NextUnit();   // 0..1 from the system's own generator, so the game's random sequence stays its own
    Vector3 ToWorld(Vector3 p) const;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_startedOnce = false;
    float m_emitDebt = 0.0f;
    std::uint32_t m_randomState = 0;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_defaultMaterial;
};
