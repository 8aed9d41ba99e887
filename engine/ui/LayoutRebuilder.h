#pragma once

class RectTransform;

// Runs automatic layout. Elements and controllers mark their rectangle when
// something that changes the layout changes; the mark climbs to the outermost
// layout group above it, and marked roots are rebuilt once, before input is
// handled and before drawing. Tests and code that must read laid-out sizes at
// once rebuild on demand.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every marked root, parents before children.
    static void RebuildMarked();
    static bool IsRebuilding() { return s_rebuilding; }

private:
    static void Rebuild(RectTransform& root);
    static inline bool s_rebuilding = false;
};
