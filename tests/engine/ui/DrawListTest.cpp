#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
constexpr float Tolerance = 1e-3f;

// The colours of the drawn quads in order: the graphics are told apart by colour.
std::vector<Color> ColoursDrawn()
{
    std::vector<Color> colours;
    for (const Quad2D& quad : CanvasUpdateRegistry::BuildDrawList().quads) colours.push_back(quad.color);
    return colours;
}

Rect QuadBoundsOf(const Quad2D& quad) { return {quad.corners[0].x, quad.corners[0].y, quad.corners[2].x - quad.corners[0].x, quad.corners[2].y - quad.corners[0].y}; }

Rect UnionOf(Rect a, Rect b)
{
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Layers that blend show every one of them in their order; an opaque one
// would hide what lies wholly under it from the draw list.
Color SeeThrough(Color colour)
{
    colour.a = 0.5f;
    return colour;
}

Image* Coloured(Transform& parent, const std::string& name, Color colour, Vector2 size = {100, 100}, Vector2 position = {})
{
    Image* image = MakeImage(parent, name, size, position);
    image->SetColor(colour);
    return image;
}
}  // namespace

TEST(CanvasDrawing, GraphicsDrawDepthFirstInSiblingOrder)
{
    UiRig rig;
    Image* panel = Coloured(rig.Root(), "panel", SeeThrough(Color::red), {400, 400});
    Image* child = Coloured(panel->GetGameObject().GetTransform(), "child", SeeThrough(Color::green));
    Coloured(child->GetGameObject().GetTransform(), "grandchild", SeeThrough(Color::cyan));
    Image* sibling = Coloured(rig.Root(), "sibling", SeeThrough(Color::blue));
    Image* hidden = Coloured(rig.Root(), "hidden", SeeThrough(Color::yellow));
    hidden->GetGameObject().SetActive(false);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{SeeThrough(Color::red), SeeThrough(Color::green), SeeThrough(Color::cyan), SeeThrough(Color::blue)}));
    EXPECT_EQ(sibling->GetDepth(), 3);
    EXPECT_EQ(hidden->GetDepth(), -1);

    // A disabled graphic is skipped; what lies under it still draws.
    child->SetEnabled(false);
    sibling->GetRectTransform().SetAsFirstSibling();
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{SeeThrough(Color::blue), SeeThrough(Color::red), SeeThrough(Color::cyan)}));
}

TEST(CanvasDrawing, QuadsLandOnTheirScreenPixels)
{
    UiRig rig;
    Coloured(rig.Root(), "box", Color::white, {200, 100}, {100, 50});
    const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.quads.size(), 1u);
    const Quad2D& quad = list.quads[0];
    EXPECT_NEAR(quad.corners[0].x, 270, Tolerance);   // bottom-left
    EXPECT_NEAR(quad.corners[0].y, 480, Tolerance);
    EXPECT_NEAR(quad.corners[2].x, 370, Tolerance);   // top-right
    EXPECT_NEAR(quad.corners[2].y, 530, Tolerance);
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_TRUE(list.runs[0].texture.IsEmpty());
    EXPECT_FALSE(list.runs[0].clip.has_value());
}

TEST(CanvasDrawing, CanvasGroupsMultiplyAlphaUnlessTheyIgnoreTheirParents)
{
    UiRig rig;
    RectTransform* outer = MakeRect(rig.Root(), "outer", {500, 500});
    outer->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = MakeRect(*outer, "inner", {400, 400});
    auto* innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Coloured(*inner, "tile", Color{1, 0, 0, 0.8f});
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color{1, 0, 0, 0.2f}}));
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color{1, 0, 0, 0.4f}}));
}

TEST(CanvasDrawing, RectMaskClipsAndCullsWhatIsOutside)
{
    UiRig rig;
    RectTransform* viewport = MakeRect(rig.Root(), "viewport", {400, 400});   // pixels 170..370 x 380..580
    viewport->GetGameObject().AddComponent<RectMask2D>();
    Image* inside = Coloured(*viewport, "inside", Color::red, {100, 100});
    Image* across = Coloured(*viewport, "across", Color::green, {200, 100}, {200, 0});
    Image* outside = Coloured(*viewport, "outside", Color::blue, {100, 100}, {0, 600});
    Image* elsewhere = Coloured(rig.Root(), "elsewhere", Color::cyan, {100, 100}, {0, 600});

    const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(outside->GetDepth(), -1);
    EXPECT_GE(inside->GetDepth(), 0);
    EXPECT_GE(across->GetDepth(), 0);
    EXPECT_GE(elsewhere->GetDepth(), 0);
    ASSERT_EQ(list.runs.size(), 2u);
    ASSERT_TRUE(list.runs[0].clip.has_value());
    EXPECT_EQ(*list.runs[0].clip, (PixelRect{170, 380, 200, 200}));
    EXPECT_EQ(list.runs[0].count, 2u);
    EXPECT_FALSE(list.runs[1].clip.has_value());
}

TEST(CanvasDrawing, CanvasesDrawBySortingOrder)
{
    UiRig rig;
    Coloured(rig.Root(), "game", SeeThrough(Color::red));
    GameObject* popupObject = GameObject::Create("Popup");
    popupObject->AddComponent<RectTransform>();
    auto* popup = popupObject->AddComponent<Canvas>();
    Coloured(popup->GetRectTransform(), "popup", SeeThrough(Color::blue));
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{SeeThrough(Color::red), SeeThrough(Color::blue)}));
    popup->SetSortingOrder(-5);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{SeeThrough(Color::blue), SeeThrough(Color::red)}));
    popup->SetEnabled(false);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{SeeThrough(Color::red)}));
}

TEST(Image, SlicedSpriteKeepsItsCornersAndPreserveAspectFitsInside)
{
    UiRig rig;
    auto texture = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    Image* button = MakeImage(rig.Root(), "button", {400, 100});
    button->SetSprite(sprite);
    button->SetType(Image::Type::Sliced);
    const UiMesh& sliced = button->GetMesh();
    ASSERT_EQ(sliced.Quads().size(), 9u);
    const UiQuad& corner = sliced.Quads()[0];   // bottom-left: 8 x 8 units, 8 x 8 texels
    EXPECT_NEAR(corner.corners[2].x - corner.corners[0].x, 8.0f, Tolerance);
    EXPECT_NEAR(corner.corners[2].y - corner.corners[0].y, 8.0f, Tolerance);
    EXPECT_NEAR(corner.uv.width, 8.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(corner.uv.height, 8.0f / 32.0f, 1e-6f);
    const UiQuad& middle = sliced.Quads()[4];
    EXPECT_NEAR(middle.corners[2].x - middle.corners[0].x, 400.0f - 16.0f, Tolerance);

    button->SetType(Image::Type::Simple);
    button->SetPreserveAspect(true);
    const UiMesh& simple = button->GetMesh();
    ASSERT_EQ(simple.Quads().size(), 1u);
    // A 2:1 sprite in a 4:1 rectangle: full height, 200 wide, centred.
    EXPECT_NEAR(simple.Quads()[0].corners[0].x, -100.0f, Tolerance);
    EXPECT_NEAR(simple.Quads()[0].corners[2].x, 100.0f, Tolerance);
    EXPECT_NEAR(simple.Quads()[0].corners[2].y, 50.0f, Tolerance);

    button->SetNativeSize();
    EXPECT_EQ(button->GetRectTransform().GetSizeDelta(), (Vector2{64, 32}));
}

TEST(RawImage, SamplesItsUvRectOfTheTexture)
{
    UiRig rig;
    RawImage* icon = MakeRect(rig.Root(), "icon", {300, 300})->GetGameObject().AddComponent<RawImage>();
    auto texture = std::make_shared<Texture2D>(8, 8);
    icon->SetTexture(texture);
    icon->SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
    const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].uv, (Rect{0.25f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(list.runs[0].texture.texture, texture);
}

TEST(CanvasDrawing, TheRendererDrawsTheCanvasInItsOverlayPass)
{
    UiRig rig;
    Coloured(rig.Root(), "a", Color::red);
    Coloured(rig.Root(), "b", Color::green, {100, 100}, {200, 0});
    Text* label = MakeRect(rig.Root(), "label", {400, 100})->GetGameObject().AddComponent<Text>();
    label->SetText("abc");
    auto backend = std::make_unique<NullBackend>();
    const NullBackend& drawn = *backend;   // kept by the renderer until the end of the test
    Renderer::SetBackend(std::move(backend));
    rig.platform.Step();
    EXPECT_EQ(drawn.QuadsThisFrame(), 2 + 3);
    EXPECT_EQ(Renderer::LastFrameStats().quads, 5);
    Renderer::SetBackend(nullptr);
}

namespace {
RawImage* Textured(Transform& parent, const std::string& name, std::shared_ptr<Texture2D> texture, Color colour,
                   Vector2 size, Vector2 position)
{
    RawImage* image = MakeRect(parent, name, size, position)->GetGameObject().AddComponent<RawImage>();
    image->SetTexture(std::move(texture));
    image->SetColor(colour);
    return image;
}
}  // namespace

TEST(CanvasDrawing, GraphicsOfOneKindShareADrawUnlessSomethingBetweenOverlapsThem)
{
    UiRig rig;
    auto card = std::make_shared<Texture2D>(4, 4);
    // Two cards side by side, each with its own picture on it, in hierarchy order.
    Textured(rig.Root(), "left card", card, Color::red, {200, 200}, {-110, 0});
    Textured(rig.Root(), "left picture", std::make_shared<Texture2D>(2, 2), Color::green, {100, 100}, {-110, 0});
    Textured(rig.Root(), "right card", card, Color::blue, {200, 200}, {110, 0});
    Textured(rig.Root(), "right picture", std::make_shared<Texture2D>(2, 2), Color::cyan, {100, 100}, {110, 0});
    UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 3u);
    EXPECT_EQ(list.runs[0].count, 2u);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::red, Color::blue, Color::green, Color::cyan}));

    // Boxes that only share an edge cover no pixel twice: a strip against the
    // left picture's left edge still joins the cards.
    Textured(rig.Root(), "edge", card, Color::white, {10, 100}, {-165, 0});
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::red, Color::blue, Color::white, Color::green, Color::cyan}));

    // A badge of the cards' texture over the right picture must stay above it,
    // and a later one of that kind joins the badge's draw.
    Textured(rig.Root(), "badge", card, Color::yellow, {40, 40}, {110, 0});
    Textured(rig.Root(), "free", card, Color::magenta, {40, 40}, {0, 300});
    list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 4u);
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::red, Color::blue, Color::white, Color::green, Color::cyan,
                                                  Color::yellow, Color::magenta}));

}

TEST(CanvasDrawing, OpaqueQuadsDrawInRunsOfTheirOwnAndInvisibleOnesNotAtAll)
{
    UiRig rig;
    struct Case {
        const char* what;
        Color colour;
        float groupAlpha;
        bool ownWord;
        bool material;
        bool opaque;
    };
    const Case cases[] = {
        {"flat colour", Color::red, 1.0f, false, false, true},
        {"see-through colour", Color{1, 0, 0, 0.5f}, 1.0f, false, false, false},
        {"faded by its group", Color::red, 0.5f, false, false, false},
        {"texture on its owner's word", Color::red, 1.0f, true, false, true},
        {"a material without a word", Color::red, 1.0f, false, true, false},
        {"a material with its owner's word", Color::red, 1.0f, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* holder = MakeRect(rig.Root(), c.what, {100, 100});
        holder->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
        if (c.ownWord || c.material) {
            RawImage* image = Textured(*holder, "image", std::make_shared<Texture2D>(2, 2), c.colour, {100, 100}, {});
            image->SetOpaqueTexels(c.ownWord);
            if (c.material) image->SetMaterial(std::make_shared<Material>(Shader::Find("UI/Default")));
        } else {
            Coloured(*holder, "image", c.colour);
        }
        const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
        ASSERT_EQ(list.runs.size(), 1u);
        EXPECT_EQ(list.runs[0].opaque, c.opaque);
        Object::Destroy(&holder->GetGameObject());
        rig.platform.Step();
    }

    // Fully transparent flat colour draws nothing.
    Coloured(rig.Root(), "touch area", Color{1, 1, 1, 0});
    EXPECT_TRUE(CanvasUpdateRegistry::BuildDrawList().quads.empty());
}

TEST(CanvasDrawing, ASlicedSpriteWithASolidCentreDrawsItWithoutBlending)
{
    UiRig rig;
    auto texture = std::make_shared<Texture2D>(24, 24);
    auto sprite = Sprite::Create(texture, {0, 0, 24, 24}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    auto solid = Sprite::Create(texture, {0, 0, 24, 24}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    solid->SetOpaqueCentre(true);
    for (const auto& [card, centreOpaque] : {std::pair{sprite, false}, std::pair{solid, true}}) {
        SCOPED_TRACE(centreOpaque);
        Image* image = MakeImage(rig.Root(), "card", {300, 200});
        image->SetSprite(card);
        image->SetType(Image::Type::Sliced);
        const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
        ASSERT_EQ(list.quads.size(), 9u);
        if (!centreOpaque) {
            ASSERT_EQ(list.runs.size(), 1u);
            EXPECT_FALSE(list.runs[0].opaque);
        } else {
            // The eight edges around the centre share one blended draw.
            ASSERT_EQ(list.runs.size(), 2u);
            EXPECT_EQ(list.runs[0].count, 8u);
            EXPECT_FALSE(list.runs[0].opaque);
            EXPECT_EQ(list.runs[1].count, 1u);
            EXPECT_TRUE(list.runs[1].opaque);
        }
        Object::Destroy(&image->GetGameObject());
        rig.platform.Step();
    }

    // A small button's middle is not worth a draw of its own: it blends with its edges.
    Image* button = MakeImage(rig.Root(), "button", {60, 60});
    button->SetSprite(solid);
    button->SetType(Image::Type::Sliced);
    const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 1u);
    EXPECT_EQ(list.runs[0].count, 9u);
    EXPECT_FALSE(list.runs[0].opaque);
}

// A centre of one colour draws as that colour alone, without its texture,
// only where the pixels come out the same: a big untinted middle. A tinted one
// (whose colour the GPU would round otherwise) and a small one (drawn with its
// edges) keep the texture.
TEST(CanvasDrawing, AOneColourCentreDrawsAsItsColourWithoutTheTexture)
{
    UiRig rig;
    auto texture = std::make_shared<Texture2D>(24, 24);
    auto sprite = Sprite::Create(texture, {0, 0, 24, 24}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    sprite->SetOpaqueCentre(true);
    const Color32 paper{250, 248, 240, 255};
    sprite->SetSolidCentreColour(paper);
    struct Case {
        const char* name;
        Vector2 size;
        Color tint;
        bool flat;
    };
    for (const Case& c : {Case{"big middle", {300, 200}, Color::white, true}, Case{"tinted", {300, 200}, Color{1, 0.5f, 1, 1}, false},
                          Case{"small middle", {60, 60}, Color::white, false}}) {
        SCOPED_TRACE(c.name);
        Image* image = MakeImage(rig.Root(), "card", c.size);
        image->SetSprite(sprite);
        image->SetType(Image::Type::Sliced);
        image->SetColor(c.tint);
        const UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
        ASSERT_EQ(list.quads.size(), 9u);
        const UiDrawList::Run& middle = list.runs.back();
        if (c.flat) {
            ASSERT_EQ(list.runs.size(), 2u);
            EXPECT_TRUE(middle.texture.IsEmpty());
            EXPECT_TRUE(middle.opaque);
            EXPECT_EQ(list.quads[middle.first].color.ToColor32(), paper);
            EXPECT_EQ(list.runs[0].texture.texture, texture);   // the edges still read it
        } else {
            for (const UiDrawList::Run& run : list.runs) EXPECT_EQ(run.texture.texture, texture);
            for (const Quad2D& quad : list.quads) EXPECT_EQ(quad.color.ToColor32(), c.tint.ToColor32());
        }
        Object::Destroy(&image->GetGameObject());
        rig.platform.Step();
    }
}

TEST(CanvasDrawing, WhatALaterOpaqueQuadCoversIsLeftOut)
{
    UiRig rig;
    // A textured card under an opaque panel of half its side in its middle.
    Textured(rig.Root(), "card", std::make_shared<Texture2D>(4, 4), Color::red, {400, 400}, {});
    Image* panel = Coloured(rig.Root(), "panel", Color::green, {200, 200});
    UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    // The card keeps four bands around the panel, each sampling its own part of the texture.
    ASSERT_EQ(list.runs.size(), 2u);
    ASSERT_EQ(list.runs[0].count, 4u);
    Rect card = QuadBoundsOf(list.quads[0]);
    for (std::size_t i = 1; i < 4; ++i) card = UnionOf(card, QuadBoundsOf(list.quads[i]));
    float area = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Quad2D& band = list.quads[i];
        const float width = band.corners[2].x - band.corners[0].x, height = band.corners[2].y - band.corners[0].y;
        area += width * height;
        EXPECT_NEAR(band.uv.x, (band.corners[0].x - card.x) / card.width, 1e-5f);
        EXPECT_NEAR(band.uv.width, width / card.width, 1e-5f);
        EXPECT_NEAR(band.uv.y, (band.corners[0].y - card.y) / card.height, 1e-5f);
        EXPECT_NEAR(band.uv.height, height / card.height, 1e-5f);
    }
    EXPECT_NEAR(area, card.width * card.height * 0.75f, 0.5f);
    EXPECT_TRUE(list.runs[1].opaque);

    // A see-through panel hides nothing; an opaque one over the whole card hides all of it.
    panel->SetColor(SeeThrough(Color::green));
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::red, SeeThrough(Color::green)}));
    panel->SetColor(Color::green);
    panel->GetRectTransform().SetSizeDelta({500, 500});
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::green}));
    // Drawn before the card, the panel covers nothing of it.
    panel->GetRectTransform().SetAsFirstSibling();
    EXPECT_EQ(ColoursDrawn(), (std::vector<Color>{Color::green, Color::red}));
}

// Frames that walk to the very same quads reuse the last layout; anything that
// changes what is drawn, even without moving a quad, lays it out again.
TEST(CanvasDrawing, AnUnchangedCanvasDrawsTheSameAndAnyChangeIsSeen)
{
    UiRig rig;
    auto card = std::make_shared<Texture2D>(4, 4);
    RawImage* left = Textured(rig.Root(), "left card", card, Color::red, {200, 200}, {-110, 0});
    RawImage* right = Textured(rig.Root(), "right card", card, Color::blue, {200, 200}, {110, 0});
    const UiDrawList first = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(first.runs.size(), 1u);
    const UiDrawList again = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(again.runs.size(), 1u);
    EXPECT_EQ(again.runs[0].texture.texture, card);
    ASSERT_EQ(again.quads.size(), first.quads.size());
    for (std::size_t i = 0; i < again.quads.size(); ++i) EXPECT_EQ(again.quads[i].color, first.quads[i].color);

    // Same quads, another texture on one card: two draws now, each with its own.
    auto other = std::make_shared<Texture2D>(4, 4);
    right->SetTexture(other);
    UiDrawList list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 2u);
    EXPECT_EQ(list.runs[0].texture.texture, card);
    EXPECT_EQ(list.runs[1].texture.texture, other);

    // A texture that went away and a new one in its place (perhaps at its very
    // address) is drawn as the new one.
    std::weak_ptr<Texture2D> gone = other;
    list = {};
    other.reset();
    auto fresh = std::make_shared<Texture2D>(4, 4);
    right->SetTexture(fresh);
    EXPECT_TRUE(gone.expired());   // the last layout keeps nothing alive
    list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 2u);
    EXPECT_EQ(list.runs[1].texture.texture, fresh);

    // A material of its own, then a clip, on the same quads.
    auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
    left->SetMaterial(material);
    list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 2u);
    EXPECT_EQ(list.runs[0].material, material);
    left->SetMaterial(nullptr);
    right->SetTexture(card);
    right->GetGameObject().AddComponent<RectMask2D>();
    list = CanvasUpdateRegistry::BuildDrawList();
    ASSERT_EQ(list.runs.size(), 2u);
    EXPECT_FALSE(list.runs[0].clip);
    EXPECT_TRUE(list.runs[1].clip);
    EXPECT_EQ(list.runs[1].texture.texture, card);

    // A colour that changes in its last bit.
    Color nearlyRed = Color::red;
    nearlyRed.g = 1e-7f;
    left->SetColor(nearlyRed);
    list = CanvasUpdateRegistry::BuildDrawList();
    EXPECT_EQ(list.quads[0].color.g, 1e-7f);
}
