/*
 * Simulates particles on the CPU and draws them as one mesh of quads. Update ages the live ones
 * and then emits what the rate has earned, while Play adds its burst at once; both go through
 * Emit, which enforces the limit. CollectDraws rebuilds the mesh from the particle list for the
 * view it is given, so simulation never touches the mesh.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int DotPixels = 32;

// A white dot whose alpha falls off towards its rim.
std::shared_ptr<Texture2D> DefaultDot()
{
    // Built on the first call and then shared by the systems that have no material of their own.
    static std::shared_ptr<Texture2D> dot = [] {
        auto texture = std::make_shared<Texture2D>(DotPixels, DotPixels);
        texture->name = "Default-Particle";
        std::vector<Color32> texels(DotPixels * DotPixels);
        for (int y = 0; y < DotPixels; ++y) {
            for (int x = 0; x < DotPixels; ++x) {
                // Texel centres mapped to -1..1: x = 0 gives -0.96875 and x = 16 gives 0.03125.
                // Corners lie further than 1 from the middle, so the clamp makes them fully
                // transparent.
                const float dx = (static_cast<float>(x) + 0.5f) / DotPixels * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / DotPixels * 2.0f - 1.0f;
                const float alpha = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                // The root lifts the falloff: halfway to the rim alpha is about 0.71 rather than
                // 0.5.
                texels[static_cast<std::size_t>(x + DotPixels * y)] = Color{1, 1, 1, std::sqrt(alpha)}.ToColor32();
            }
        }
        texture->SetPixels32(texels);
        texture->Apply();
        return texture;
    }();
    return dot;
}
}  // namespace

void ParticleSystem::OnEnable()
{
    RenderComponent::OnEnable();
    // Only the first enabling can start playback; disabling and enabling again does not repeat the
    // burst.
    if (playOnAwake && !m_startedOnce) Play();
    m_startedOnce = true;
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play()
{
    // Live particles are kept, so playing again adds a burst to them as far as maxParticles
    // allows.
    m_playing = true;
    m_emitDebt = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear)
{
    m_playing = false;
    if (clear) m_particles.clear();
}

bool ParticleSystem::IsAlive() const
{
    return !m_particles.empty() || (m_playing && emissionRate > 0.0f);
}

float ParticleSystem::NextUnit()
{
    // Seeded on first use. Xorshift never leaves zero, so the low bit is forced on; from a nonzero
    // state it never reaches zero either, so this runs once.
    if (m_randomState == 0) m_randomState = static_cast<std::uint32_t>(InstanceId() * 2654435761u) | 1u;
    // xorshift32
    m_randomState ^= m_randomState << 13;
    m_randomState ^= m_randomState >> 17;
    m_randomState ^= m_randomState << 5;
    // The top 24 bits fit a float exactly, which keeps the result below 1.
    return static_cast<float>(m_randomState >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count)
{
    // SetParticles may exceed maxParticles; the room is then 0, not negative.
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    const Vector3 origin = simulateInWorldSpace ? GetTransform().GetPosition() : Vector3{};
    for (int i = 0; i < count; ++i) {
        // A direction uniform over the sphere.
        const float z = NextUnit() * 2.0f - 1.0f;
        const float angle = NextUnit() * 6.28318530718f;
        // Uniform z with a uniform angle spreads evenly over a sphere. The max keeps rounding from
        // giving the root a negative number.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Particle p;
        p.position = origin;
        p.velocity = Vector3{r * std::cos(angle), r * std::sin(angle), z} * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.remainingLifetime = p.startLifetime = startLifetime;
        m_particles.push_back(p);
    }
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    m_particles.assign(particles.begin(), particles.end());
}

void ParticleSystem::Simulate(float seconds)
{
    for (Particle& p : m_particles) {
        p.position += p.velocity * seconds;
        p.remainingLifetime -= seconds;
    }
    // Dead particles go before emission, so their places are free for new ones in the same step.
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    if (m_playing && emissionRate > 0.0f) {
        // Carries fractions of a particle between steps: at 10 a second and steps of 0.016 s the
        // debt grows by 0.16, the seventh step reaches 1.12, one particle is emitted and 0.12
        // stays. Particles that find no room are dropped, not owed.
        m_emitDebt += emissionRate * seconds;
        const int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
    }
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const
{
    // Local particles are transformed only when drawn, so they follow the object's present
    // transform.
    return simulateInWorldSpace ? p : GetTransform().TransformPoint(p);
}

void ParticleSystem::CollectDraws(DrawCollector& collector, const DrawView& view)
{
    if (m_particles.empty()) return;
    std::shared_ptr<Material> drawMaterial = sharedMaterial();
    if (!drawMaterial) {
        if (!m_defaultMaterial) {
            m_defaultMaterial = std::make_shared<Material>(Shader::Find("UI/Default"));
            m_defaultMaterial->SetMainTexture(DefaultDot());
        }
        drawMaterial = m_defaultMaterial;
    }
    if (!m_mesh) m_mesh = std::make_shared<Mesh>();

    // Quads in world space facing the camera, built for this camera's pass.
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<int> triangles;
    vertices.reserve(m_particles.size() * 4);
    uv.reserve(m_particles.size() * 4);
    colors.reserve(m_particles.size() * 4);
    triangles.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        const Vector3 centre = ToWorld(p.position);
        const Vector3 right = view.right * (p.size * 0.5f);
        const Vector3 up = view.up * (p.size * 0.5f);
        // Index of this quad's first vertex, taken before its four corners are added.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {centre - right - up, centre + right - up, centre - right + up, centre + right + up});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        colors.insert(colors.end(), 4, p.color.ToColor32());
        triangles.insert(triangles.end(), {base, base + 3, base + 1, base + 2, base + 3, base});
    }
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetUV(std::move(uv));
    m_mesh->SetColors32(std::move(colors));
    m_mesh->SetTriangles(std::move(triangles));
    // The vertices are already in world space, so the object's matrix must not be applied again.
    collector.Add(*m_mesh, 0, *drawMaterial, Matrix4x4::Identity(), BlockOrNone(), sortingOrder(), InstanceId());
}
