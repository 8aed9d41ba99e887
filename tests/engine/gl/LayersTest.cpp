/*
 * Checks the two-way table between layer names and numbers, and the bit masks built from names.
 * The table is shared by the whole process, so both tests reset the user layers on entry and again
 * at the end. The second test also captures the log, to count what is said about refused names.
 */
#include "engine/render/Layers.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

TEST(Layers, NamesMapToLayersAndMasks)
{
    LayerMask::ResetUserLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("ResTexture"), -1);

    const int res = LayerMask::AddLayer("ResTexture");
    EXPECT_EQ(res, 8);
    EXPECT_EQ(LayerMask::AddLayer("ResTexture"), res);   // asking again changes nothing
    EXPECT_TRUE(LayerMask::SetLayerName(20, "Export"));
    EXPECT_EQ(LayerMask::LayerToName(20), "Export");
    EXPECT_EQ(LayerMask::GetMask({"ResTexture", "Export", "UI"}), (1 << 8) | (1 << 20) | (1 << 5));
    LayerMask::ResetUserLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Export"), -1);
}

TEST(Layers, BadNamesAreRefusedAndSaidOnce)
{
    LayerMask::ResetUserLayers();
    QuietLog log;
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine"));       // built in
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Mine"));      // out of range
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Water"));      // taken by another layer
    EXPECT_EQ(LayerMask::AddLayer(""), -1);
    // An unknown name adds no bit, so only UI's is left: 1 << 5 = 32.
    EXPECT_EQ(LayerMask::GetMask({"Nowhere", "Nowhere", "UI"}), 1 << 5);
    EXPECT_EQ(LayerMask::GetMask({"Nowhere"}), 0);
    // Fills the user layers from 8 up, so AddLayer finds no slot and gives -1.
    for (int i = 8; i < LayerMask::LayerCount; ++i) LayerMask::SetLayerName(i, "L" + std::to_string(i));
    EXPECT_EQ(LayerMask::AddLayer("OneTooMany"), -1);

    EXPECT_EQ(log.Count("\"Nowhere\""), 1);
    EXPECT_TRUE(log.Contains("no free layer"));
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    LayerMask::ResetUserLayers();
}
