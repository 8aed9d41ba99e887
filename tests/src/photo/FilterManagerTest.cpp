/*
 * Checks how a filter id is turned into a texture and how a tile of the filter strip is sized and
 * darkened. The objects are put together by hand in an almost empty scene, so a test fills in the
 * fields it needs itself. Textures carry only a name and a size here, because they are compared by
 * pointer.
 */
#include "src/photo/FilterElement.h"
#include "src/photo/FilterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class Filters : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The scene's builder does nothing, so loading it adds none of the game's own objects.
        SceneManager::Register("LibraryScene", [] {});
        ASSERT_TRUE(SceneManager::LoadScene("LibraryScene"));
    }

    static std::shared_ptr<Texture2D> Tile(const char* name)
    {
        auto tile = std::make_shared<Texture2D>(2, 2);
        tile->name = name;
        return tile;
    }
};

// An id is a position in the offered order, while FilterIndex is the position in the stored list.
// The stored none, f1, f2, f3 are offered as none, f2, f3, f1, so id 3 gives f1, whose FilterIndex
// is 1.
TEST_F(Filters, TheSecondEntryIsOfferedLast)
{
    FilterManager* manager = GameObject::Create("root")->AddComponent<FilterManager>();
    const auto f1 = Tile("f1"), f2 = Tile("f2"), f3 = Tile("f3");
    manager->m_filters = {nullptr, f1, f2, f3};

    EXPECT_EQ(manager->GetFilter(0), nullptr);
    EXPECT_EQ(manager->GetFilter(1), f2);
    EXPECT_EQ(manager->GetFilter(2), f3);
    EXPECT_EQ(manager->GetFilter(3), f1);
    const std::vector<FilterInfo> order = manager->GetFilters();
    ASSERT_EQ(order.size(), 4u);
    const std::vector<std::pair<Texture2D*, int>> expected = {{nullptr, 0}, {f2.get(), 2}, {f3.get(), 3}, {f1.get(), 1}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].Texture.get(), expected[i].first) << i;
        EXPECT_EQ(order[i].FilterIndex, expected[i].second) << i;
    }
}

// With three entries, 3 is the first id past the end. An empty list gives no filter even for id 0.
TEST_F(Filters, AFilterIdOutsideTheOrderMeansNoFilter)
{
    FilterManager* manager = GameObject::Create("root")->AddComponent<FilterManager>();
    manager->m_filters = {nullptr, Tile("f1"), Tile("f2")};
    LogCapture log;
    for (const int id : {-1, 3, 99}) EXPECT_EQ(manager->GetFilter(id), nullptr) << id;
    EXPECT_TRUE(log.Contains("drawn without one"));
    manager->m_filters.clear();
    EXPECT_EQ(manager->GetFilter(0), nullptr);
    EXPECT_TRUE(manager->GetFilters().empty());
}

TEST_F(Filters, AStripTileShrinksAndDarkensAwayFromTheCentre)
{
    GameObject* object = GameObject::Create("tile");
    object->AddComponent<RectTransform>();
    FilterElement* tile = object->AddComponent<FilterElement>();
    tile->m_layoutElement = object->AddComponent<LayoutElement>();
    GameObject* dark = GameObject::Create("dark");
    dark->GetTransform().SetParent(&object->GetTransform(), false);
    dark->AddComponent<RectTransform>();
    tile->m_dark = dark->AddComponent<Image>();
    struct Case {
        float scale, maxScale, side, darkAlpha;
    };
    // The side is 100 times the scale, held at the largest scale, and the darkness is 1 minus
    // their ratio. Scale 0.75 of 1.5 gives 75 and 0.5; scale 3 is treated as 1.5 and gives 150 and
    // 0.
    for (const Case& c : {Case{1.5f, 1.5f, 150.0f, 0.0f}, Case{3.0f, 1.5f, 150.0f, 0.0f}, Case{0.0f, 1.5f, 0.0f, 1.0f},
                          Case{0.75f, 1.5f, 75.0f, 0.5f}}) {
        tile->Scale(c.scale, c.maxScale);
        EXPECT_FLOAT_EQ(tile->m_layoutElement->GetPreferredWidth(), c.side) << c.scale;
        // The minimum width equals the preferred one, so a layout has no room to squeeze the tile.
        EXPECT_FLOAT_EQ(tile->m_layoutElement->GetMinWidth(), c.side) << c.scale;
        const auto& rect = dynamic_cast<RectTransform&>(object->GetTransform());
        EXPECT_FLOAT_EQ(rect.GetSizeDelta().x, c.side) << c.scale;
        EXPECT_FLOAT_EQ(rect.GetSizeDelta().y, c.side) << c.scale;
        EXPECT_NEAR(tile->m_dark->GetColor().a, c.darkAlpha, 1e-5f) << c.scale;
    }
}
}  // namespace
