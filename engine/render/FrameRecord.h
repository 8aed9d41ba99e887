#pragma once
#include "engine/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One frame's screen draws as the renderer hands them to the backend,
// held back while the frame may turn out to draw exactly what the frame
// before drew: the screen's size, every pass (matrices, viewport, clears)
// and every run of quads (each float of every quad, clip, blending, and the
// content stamp of every texture and material it draws with). Two records
// that are the same draw the same pixels, so the frame before's copy can
// stand for the frame.
//
// Only what can be told apart exactly is taken: a pass into a render
// texture, a quad sampling one, or a material holding a texture array is
// refused, and the frame is then drawn as usual.
class FrameRecord {
public:
    // Starts a frame's record, forgetting the last.
    void Start(int screenWidth, int screenHeight, std::uint64_t shadersStamp);
    // Nothing to compare: what follows is drawn as it comes.
    void Drop();
    bool IsComplete() const { return m_complete; }

    // False (and nothing taken) when the call cannot be compared.
    bool AddPass(const CameraPass& pass);
    bool AddQuads(std::span<const Quad2D> quads, const QuadStyle& style);
    void AddEndPass();

    // Hands the frame to the backend as it came, BeginFrame first. From then
    // on the record is only compared with the next one.
    void Send(RenderBackend& backend);
    // Lets go of the textures the draws held; the stamps stay to compare with.
    void LetGoOfTextures();

    // The same draws as other, bit for bit, with at least one quad: a frame
    // of clears alone costs no more than the copy that would stand for it.
    bool DrawsTheSameAs(const FrameRecord& other) const;

private:
    enum class Kind { Pass, Quads, EndPass };
    struct Command {
        Kind kind;
        std::size_t index;   // into m_passes or m_runs
    };
    struct Run {
        std::size_t first = 0, count = 0;        // into m_quads
        std::size_t firstStamp = 0, stamps = 0;  // into m_stamps
        std::optional<PixelRect> clip;
        bool opaque = false;
    };
    // The stamps a run draws with, appended to m_stamps; false for what cannot be compared.
    bool AddStamps(const QuadStyle& style);

    bool m_complete = false;
    int m_screenWidth = 0, m_screenHeight = 0;
    std::uint64_t m_shadersStamp = 0;
    std::vector<Command> m_commands;
    std::vector<CameraPass> m_passes;
    std::vector<Run> m_runs;
    std::vector<Quad2D> m_quads;
    std::vector<std::uint64_t> m_stamps;
    std::vector<QuadStyle> m_styles;   // one a run, until sent
};
