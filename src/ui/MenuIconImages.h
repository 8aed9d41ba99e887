#pragma once
#include <cstdint>
#include <span>

// The menu icons as the build rendered them from assets/icons/*.svg: white
// shapes on clear, 128 texels a side, as PNG bytes in the order of
// MenuIcons::Icon. Empty for an index out of range.
namespace MenuIconImages {
std::span<const std::uint8_t> Png(int icon);
int Count();
}  // namespace MenuIconImages
