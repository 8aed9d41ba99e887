#pragma once
#include <cstdint>

// Stamps for what textures, materials and shaders draw as. Every change to
// what one samples or draws as (texels applied, a block held for the GPU, a
// size, a filter, a value, the object going away) takes a fresh stamp from
// one counter, so two equal stamps always mean the same object unchanged:
// the renderer compares a frame's stamps with the frame before's to tell
// whether the frame would draw the same pixels again.
//
// While the renderer holds a frame's draws back to decide on them, it is told
// before any change on its own thread, and sends what it holds first: every
// draw then sees the contents it was asked with.
namespace RenderContent {
// A fresh stamp, for a change that is about to be made.
std::uint64_t Changing();
// The stamp of the last reload of the shaders.
std::uint64_t ShadersStamp();
void NoteShadersReloaded();

// The renderer's side: called on the calling thread before every change
// while set; none stops it.
using BeforeChange = void (*)();
void SetBeforeChange(BeforeChange call);
}  // namespace RenderContent
