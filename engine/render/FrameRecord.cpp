/*
 * Records a frame as a list of commands in drawing order, so that it can be sent to a backend and
 * compared with another frame. Start empties and opens the record, the adding calls fill it, and
 * Send plays it back and then lets go of the styles, so a record is sent once per Start. The
 * comparison still works after that, because it reads content stamps and copied fields instead of
 * the styles.
 */
#include "engine/render/FrameRecord.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <cstring>

namespace {
bool SamePass(const CameraPass& a, const CameraPass& b)
{
    return a.worldToCamera == b.worldToCamera && a.projection == b.projection && a.viewProjection == b.viewProjection &&
           a.viewport == b.viewport && a.target == b.target && a.clearColor == b.clearColor &&
           a.clearDepth == b.clearDepth && a.background == b.background && a.isOverlay == b.isOverlay;
}

// Bit for bit: a quad of all floats, without padding.
static_assert(sizeof(Quad2D) == 20 * sizeof(float));
}  // namespace

void FrameRecord::Start(int screenWidth, int screenHeight, std::uint64_t shadersStamp)
{
    m_complete = true;
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_shadersStamp = shadersStamp;
    m_commands.clear();
    m_passes.clear();
    m_runs.clear();
    m_quads.clear();
    m_stamps.clear();
    m_styles.clear();
}

void FrameRecord::Drop()
{
    // Start has to run first, since it sets m_complete to true. Afterwards DrawsTheSameAs answers
    // false for this record until the next Start.
    Start(0, 0, 0);
    m_complete = false;
}

bool FrameRecord::AddPass(const CameraPass& pass)
{
    if (pass.target) return false;
    m_commands.push_back({Kind::Pass, m_passes.size()});
    m_passes.push_back(pass);
    return true;
}

void FrameRecord::AddEndPass() { m_commands.push_back({Kind::EndPass, 0}); }

// Pushes stamps in a fixed order, the style's texture, the material, then the material's textures,
// with 0 for a missing one. On false, stamps pushed so far stay behind, and AddQuads cuts them
// off.
bool FrameRecord::AddStamps(const QuadStyle& style)
{
    const auto stampOf = [this](const TextureRef& texture) {
        if (texture.renderTexture) return false;   // whatever was rendered into it may differ
        m_stamps.push_back(texture.texture ? texture.texture->ContentStamp() : 0);
        return true;
    };
    if (!stampOf(style.texture)) return false;
    if (!style.material) {
        m_stamps.push_back(0);
        return true;
    }
    m_stamps.push_back(style.material->ContentStamp());
    for (const Material::Value& value : style.material->Values()) {
        if (value.kind == Material::Value::Kind::Array) return false;
        if (value.kind == Material::Value::Kind::Texture && !stampOf(value.texture)) return false;
    }
    return true;
}

bool FrameRecord::AddQuads(std::span<const Quad2D> quads, const QuadStyle& style)
{
    const std::size_t stampsBefore = m_stamps.size();
    if (!AddStamps(style)) {
        m_stamps.resize(stampsBefore);
        return false;
    }
    m_commands.push_back({Kind::Quads, m_runs.size()});
    // m_styles grows in step with m_runs, so one command index finds both.
    m_runs.push_back({m_quads.size(), quads.size(), stampsBefore, m_stamps.size() - stampsBefore, style.clip, style.opaque});
    m_quads.insert(m_quads.end(), quads.begin(), quads.end());
    m_styles.push_back(style);
    return true;
}

void FrameRecord::Send(RenderBackend& backend)
{
    backend.BeginFrame(m_screenWidth, m_screenHeight);
    for (const Command& command : m_commands) {
        switch (command.kind) {
        case Kind::Pass: backend.BeginCamera(m_passes[command.index]); break;
        case Kind::EndPass: backend.EndCamera(); break;
        case Kind::Quads: {
            const Run& run = m_runs[command.index];
            backend.DrawQuads(std::span<const Quad2D>(m_quads.data() + run.first, run.count), m_styles[command.index]);
            break;
        }
        }
    }
    LetGoOfTextures();
}

void FrameRecord::LetGoOfTextures() { m_styles.clear(); }

bool FrameRecord::DrawsTheSameAs(const FrameRecord& other) const
{
    if (!m_complete || !other.m_complete || m_quads.empty()) return false;
    if (m_screenWidth != other.m_screenWidth || m_screenHeight != other.m_screenHeight ||
        m_shadersStamp != other.m_shadersStamp || m_commands.size() != other.m_commands.size() ||
        m_quads.size() != other.m_quads.size() || m_stamps != other.m_stamps)
        return false;
    // Bytes are compared, not values: 0.0 and -0.0 count as different, so equal-looking quads may
    // be reported as changed.
    if (std::memcmp(m_quads.data(), other.m_quads.data(), m_quads.size() * sizeof(Quad2D)) != 0) return false;
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const Command& a = m_commands[i];
        const Command& b = other.m_commands[i];
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::Pass && !SamePass(m_passes[a.index], other.m_passes[b.index])) return false;
        if (a.kind == Kind::Quads) {
            const Run& x = m_runs[a.index];
            const Run& y = other.m_runs[b.index];
            // The stamps were compared above as one list, and the count per run pins how they are
            // shared out: runs with 2 and 3 stamps could hold the same five values as runs with 3
            // and 2.
            if (x.count != y.count || x.stamps != y.stamps || x.clip != y.clip || x.opaque != y.opaque) return false;
        }
    }
    return true;
}
