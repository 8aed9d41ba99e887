/*
 * Checks the tutorial and help windows, from the settings buttons that open them down to the dots,
 * texels and text rows they show. The window tests write a catalogue, start the game, call a
 * settings button's handler, step frames and then look for the active window. The demonstration
 * tests build a controller by hand, send it animation events by number and read the painted texels
 * back. The help text tests call the static MarkLinks and Blocks directly, and the help window's
 * rows are later compared with the result of the same two calls.
 */
#include "tests/src/ui/MenuFixture.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/core/AppData.h"
#include "src/core/PrefsStore.h"
#include "src/ui/HelpWindow.h"
#include "src/ui/TutorAnimationControllers.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "src/ui/kit/PositScrollRect.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {
// The one window of that class on screen, if any.
template <typename Window>
Window* Showing()
{
    // Closed windows stay around as inactive instances, so being found is not enough: only one
    // that is active in the hierarchy counts as shown.
    Window* shown = nullptr;
    for (Window* window : FindObjectsOfType<Window>(true))
        if (window->GetGameObject().IsActiveInHierarchy()) {
            // This has to be an EXPECT, as the ASSERT macros return nothing and cannot stand in a
            // function with a result. After a failure the last active window found is returned.
            EXPECT_EQ(shown, nullptr) << "two windows shown";
            shown = window;
        }
    return shown;
}

// Pages are judged by the whole row of dots, so a second lit dot fails a test just as a missing
// one does.
class TutorialFromSettings : public MenuFixture {
protected:
    // Takes the handler as a member pointer, so the 2D and 3D buttons share one path. It is called
    // directly, without a touch. The result is null when no tutorial is active after the steps,
    // which callers check before using it.
    TutorialWindow* OpenFromSettings(void (SettingsWindow::*button)())
    {
        (Settings().*button)();
        Step(20);
        return Showing<TutorialWindow>();
    }
    // Finds the dots by object name. Searching backwards from position 0 can only match at the
    // very start, so this is a prefix test; the container "Points" passes it too and has to be
    // left out by name. The order of the children is taken as the order of the pages.
    static std::vector<float> DotAlphas(TutorialWindow& window)
    {
        std::vector<float> alphas;
        for (Image* dot : window.GetGameObject().GetComponentsInChildren<Image>(true))
            if (dot->GetGameObject().GetName().rfind("Point", 0) == 0 && dot->GetGameObject().GetName() != "Points")
                alphas.push_back(dot->GetColor().a);
        return alphas;
    }
    // The current page's dot is opaque and the others are at 0.3: page 2 of 4 gives 0.3, 0.3, 1,
    // 0.3. The index is not checked, so current must lie between 0 and pages - 1.
    static std::vector<float> DotsFor(int current, int pages)
    {
        std::vector<float> alphas(static_cast<std::size_t>(pages), 0.3f);
        alphas[static_cast<std::size_t>(current)] = 1.0f;
        return alphas;
    }
    static void ExpectDots(TutorialWindow& window, int current)
    {
        const std::vector<float> alphas = DotAlphas(window);
        const std::vector<float> expected = DotsFor(current, window.PageCount());
        // Guards the indexing below. On a mismatch it leaves this helper only; the calling test
        // runs on, already marked as failed.
        ASSERT_EQ(alphas.size(), expected.size());
        for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_FLOAT_EQ(alphas[i], expected[i]) << "dot " << i;
    }
};
}  // namespace

TEST_F(TutorialFromSettings, TheButtonOpensTheFirstPageAndStoresThatTheTutorialWasSeen)
{
    WriteCatalogue(2);
    Start();
    // Cleared first, so that the true read after opening can only have been stored on the way.
    PrefsStore::SetBool(AppData::TutorialKey, false);
    TutorialWindow* tutorial = OpenFromSettings(&SettingsWindow::TutorialButtonClick);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(PrefsStore::GetBool(AppData::TutorialKey));
    EXPECT_EQ(tutorial->Placement(), "settings");
    EXPECT_EQ(tutorial->Type(), "2D");
    EXPECT_EQ(tutorial->CurrentIndex(), 0);
    // The paging tests select index 2, which needs at least three pages.
    ASSERT_GE(tutorial->PageCount(), 3);
    ExpectDots(*tutorial, 0);
}

TEST_F(TutorialFromSettings, PagesMoveTheDotAndAnIndexOutsideThePagesLeavesIt)
{
    WriteCatalogue(2);
    Start();
    TutorialWindow* tutorial = OpenFromSettings(&SettingsWindow::TutorialButtonClick);
    ASSERT_NE(tutorial, nullptr);
    // Raises the scroll's own event in place of a drag, so what is tested is the window's answer
    // to it, not the snapping of the scroll.
    tutorial->GetScroll()->OnSelectIndex.Invoke(2);
    EXPECT_EQ(tutorial->CurrentIndex(), 2);
    ExpectDots(*tutorial, 2);
    // The page count is the first index past the end: with 4 pages the last valid one is 3. The
    // dot of page 2 has to stay lit.
    tutorial->GetScroll()->OnSelectIndex.Invoke(tutorial->PageCount());
    ExpectDots(*tutorial, 2);
}

TEST_F(TutorialFromSettings, ClosingAndOpeningAgainStartsAtTheFirstPage)
{
    WriteCatalogue(2);
    Start();
    TutorialWindow* tutorial = OpenFromSettings(&SettingsWindow::TutorialButtonClick);
    ASSERT_NE(tutorial, nullptr);
    // Moves off the first page before closing; otherwise index 0 after reopening would not prove a
    // reset.
    tutorial->GetScroll()->OnSelectIndex.Invoke(2);
    tutorial->CloseButtonClick();
    Step(30);
    EXPECT_FALSE(tutorial->GetGameObject().IsActiveInHierarchy());
    TutorialWindow* again = OpenFromSettings(&SettingsWindow::TutorialButtonClick);
    EXPECT_EQ(again, tutorial);   // the instance is kept
    EXPECT_EQ(again->CurrentIndex(), 0);
    ExpectDots(*again, 0);
}

TEST_F(TutorialFromSettings, TheTwoButtonsOpenTwoInstancesOfTheSamePages)
{
    WriteCatalogue(2);
    Start();
    TutorialWindow* flat = OpenFromSettings(&SettingsWindow::TutorialButtonClick);
    ASSERT_NE(flat, nullptr);
    flat->StartButtonClick();
    Step(30);
    // The lookup inside also fails if the first tutorial is still active, so this checks as well
    // that the start button closed it.
    TutorialWindow* cubes = OpenFromSettings(&SettingsWindow::Tutorial3DButtonClick);
    ASSERT_NE(cubes, nullptr);
    EXPECT_NE(cubes, flat);
    EXPECT_EQ(cubes->Type(), "3D");
    EXPECT_EQ(cubes->Placement(), "settings");
    EXPECT_EQ(cubes->PageCount(), flat->PageCount());
}

TEST_F(TutorialFromSettings, TheFirstPictureOpensTheTutorialForThePicture)
{
    WriteCatalogue(4);
    Start();
    PrefsStore::SetBool(AppData::TutorialKey, false);
    Tap(*LibraryTile(1));
    ASSERT_TRUE(ReachesScene("2DScene"));
    // Stops at the first frame that shows the tutorial and gives up after 120. The window is then
    // looked up again for its pointer.
    ASSERT_TRUE(Platform().StepUntil([] { return Showing<TutorialWindow>() != nullptr; }, 120));
    TutorialWindow* tutorial = Showing<TutorialWindow>();
    EXPECT_EQ(tutorial->Placement(), "picture");
    EXPECT_EQ(tutorial->Type(), "2D");
    EXPECT_TRUE(PrefsStore::GetBool(AppData::TutorialKey));
    tutorial->CloseButtonClick();
    Step(30);
    EXPECT_EQ(Showing<TutorialWindow>(), nullptr);
}

namespace {
// Expected colours take the same conversion to bytes as any Color32, so texels can be compared
// exactly, without a tolerance for rounding.
Color32 Texel(Color color) { return color.ToColor32(); }

// Keeps the untouched texture in m_start, both to prove that it is never painted on and to compare
// a restored picture with it.
class TutorDemo : public CoreFixture {
protected:
    // Large enough for the cells read below, whose coordinates go up to 18.
    static constexpr int Side = 24;
    static std::shared_ptr<Texture2D> Untouched()
    {
        auto texture = std::make_shared<Texture2D>(Side, Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) texture->SetPixel(x, y, {0.5f, 0.5f, 0.5f, 1.0f});
        texture->Apply();
        return texture;
    }
    // Takes the pointer by value: the sprite gets its own share, and the fixture's m_start stays
    // valid after the move.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture)
    {
        return Sprite::Create(std::move(texture), {0.0f, 0.0f, Side, Side}, {0.5f, 0.5f});
    }
    // The demonstration wakes only once its images are set, as in the template.
    template <typename Controller>
    Controller& Make(Image*& loupe)
    {
        GameObject* object = GameObject::Create("Demo");
        object->SetActive(false);
        m_start = Untouched();
        Image* image = object->AddComponent<Image>();
        image->SetSprite(Whole(m_start));
        Controller* controller = object->AddComponent<Controller>();
        controller->m_resImage = image;
        // Decided at compile time, because a plain if would need the loupe member to exist in
        // every Controller. For the other controller loupe keeps the null its caller passed.
        if constexpr (std::is_same_v<Controller, TutorBrushResImageAnimationController>) {
            loupe = GameObject::Create("Loupe")->AddComponent<Image>();
            loupe->SetSprite(Whole(m_start));
            controller->m_loupeResImage = loupe;
        }
        object->SetActive(true);
        m_image = image;
        return *controller;
    }
    std::shared_ptr<Texture2D> m_start;
    Image* m_image = nullptr;
};
}  // namespace

TEST_F(TutorDemo, EventsPaintTheirCellsAndMinusOneRestoresTheUntouchedPicture)
{
    Image* loupe = nullptr;
    auto& demo = Make<TutorResImageAnimationController>(loupe);
    ASSERT_EQ(demo.m_startTex, m_start);
    const std::shared_ptr<Texture2D> first = demo.CurrentTexture();
    ASSERT_NE(first, nullptr);
    // The controller works on a copy from the start, before any event has painted.
    ASSERT_NE(first, m_start);
    EXPECT_EQ(m_image->GetSprite()->GetTexture(), first);
    demo.AnimationEventHandler(0);    // (12, 18)
    demo.AnimationEventHandler(15);   // (13, 15)
    demo.AnimationEventHandler(16);   // past the list: nothing painted
    const Color yellow{0.976f, 0.93f, 0.353f, 1.0f};
    EXPECT_EQ(first->GetPixel32(12, 18), Texel(yellow));
    EXPECT_EQ(first->GetPixel32(13, 15), Texel(yellow));
    // The cell next to a painted one keeps its grey, so an event does not spill downwards in y.
    EXPECT_EQ(first->GetPixel32(12, 17), Texel({0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(m_start->GetPixel32(12, 18), Texel({0.5f, 0.5f, 0.5f, 1.0f}));

    // Restoring puts a new texture in place instead of wiping the old one, which is why first
    // still shows its yellow cells below.
    demo.AnimationEventHandler(-1);
    const std::shared_ptr<Texture2D> fresh = demo.CurrentTexture();
    EXPECT_NE(fresh, first);
    EXPECT_EQ(m_image->GetSprite()->GetTexture(), fresh);
    EXPECT_EQ(fresh->GetPixels32(), m_start->GetPixels32());
    // The picture it replaced is still whole for whoever holds it.
    EXPECT_EQ(first->width(), Side);
    EXPECT_EQ(first->GetPixel32(12, 18), Texel(yellow));
}

TEST_F(TutorDemo, TheBrushPaintsItsStrokeIntoTheLoupeToo)
{
    Image* loupe = nullptr;
    auto& demo = Make<TutorBrushResImageAnimationController>(loupe);
    ASSERT_NE(loupe, nullptr);
    // Both images show one and the same texture object, so each stroke needs painting only once.
    EXPECT_EQ(loupe->GetSprite()->GetTexture(), demo.CurrentTexture());
    // Nine events for the nine cells listed below. They are read back after the last event, so the
    // order in which the events take them is not checked.
    for (int i = 0; i < 9; ++i) demo.AnimationEventHandler(i);
    const Color32 green = Texel({0.682f, 0.8f, 0.333f, 1.0f});
    const int cells[][2] = {{14, 14}, {14, 13}, {14, 12}, {14, 11}, {14, 10}, {14, 9}, {15, 11}, {13, 12}, {13, 13}};
    for (const auto& cell : cells) EXPECT_EQ(loupe->GetSprite()->GetTexture()->GetPixel32(cell[0], cell[1]), green);
    demo.AnimationEventHandler(-1);
    // Restoring swaps the texture, so the loupe has to be handed the new one too or it would go on
    // showing the old stroke.
    EXPECT_EQ(loupe->GetSprite()->GetTexture(), demo.CurrentTexture());
    EXPECT_EQ(loupe->GetSprite()->GetTexture()->GetPixels32(), m_start->GetPixels32());
}

TEST(HelpText, AddressesBecomeLinkRowsOfTheirOwn)
{
    using Kind = HelpWindow::Block::Kind;
    // Each block is its kind, its text and whether it is centred. Words between an address and the
    // next address or line end give no block, and neither does the full stop after f.txt. Blank
    // lines vanish, while a br stays inside its paragraph as a line break.
    const struct {
        const char* text;
        std::vector<HelpWindow::Block> blocks;
    } cases[] = {
        {"Write to us at https://example.org/mail?x=1 any time",
         {{Kind::Paragraph, "Write to us at ", false}, {Kind::Link, "https://example.org/mail?x=1", false}}},
        {"two http://a.example.com and ftp://b.example.net/f.txt.",
         {{Kind::Paragraph, "two ", false}, {Kind::Link, "http://a.example.com", false},
          {Kind::Link, "ftp://b.example.net/f.txt", false}}},
        {"<center>Welcome</center>\nplain", {{Kind::Paragraph, "Welcome", true}, {Kind::Paragraph, "plain", false}}},
        {"one<br>two\n\n\nthree", {{Kind::Paragraph, "one\ntwo", false}, {Kind::Paragraph, "three", false}}},
        {"https://example.org/start", {{Kind::Link, "https://example.org/start", false}}},
        {"no address: www.example.org", {{Kind::Paragraph, "no address: www.example.org", false}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HelpWindow::Blocks(HelpWindow::MarkLinks(c.text)), c.blocks);
    }
}

TEST(HelpText, EveryAddressStartsALineWrappedInLinkTags)
{
    // The second address already starts a line, so no further break is put before it.
    EXPECT_EQ(HelpWindow::MarkLinks("see https://example.org/a\nhttps://example.org/b"),
              "see \n<a>https://example.org/a</a>\n<a>https://example.org/b</a>");
}

namespace {
class HelpFromSettings : public MenuFixture {
protected:
    // A help text of its own: a centred title, a paragraph with a break, a line with an address.
    static void UseHelpText()
    {
        // Has to run before the help is first opened, since the window builds its rows once. CDATA
        // keeps the center and br tags as plain text for the XML parser.
        LocalizationManager::Instance().Init(
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization><TextPair><Key>help_text</Key><Value>"
                      "<Text><Key>en-US</Key><Value><![CDATA[<center>Help</center>\nFirst<br>second\n"
                      "Mail us: https://example.org/support thanks\nbye]]></Value></Text>"
                      "</Value></TextPair></Localization>\n");
    }
    HelpWindow* OpenHelp(void (SettingsWindow::*button)())
    {
        (Settings().*button)();
        Step(20);
        return Showing<HelpWindow>();
    }
    static std::vector<Text*> Shown(HelpWindow& help)
    {
        std::vector<Text*> shown;
        for (Text* text : help.GetGameObject().GetComponentsInChildren<Text>(false))
            if (text->GetGameObject().GetName() == "help_paragraph" || text->GetGameObject().GetName() == "help_link")
                shown.push_back(text);
        return shown;
    }
};
}  // namespace

TEST_F(HelpFromSettings, HelpAndSupportOpenTheHelpBuiltOnceWithLinksThatOpenTheirPages)
{
    WriteCatalogue(2);
    Start();
    UseHelpText();
    HelpWindow* help = OpenHelp(&SettingsWindow::HelpButtonClick);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Inited());
    const std::vector<Text*> rows = Shown(*help);
    const std::vector<HelpWindow::Block> blocks =
        HelpWindow::Blocks(HelpWindow::MarkLinks(LocalizationManager::Instance().GetString("help_text")));
    // Five rows: the title, "First\nsecond", "Mail us: ", the address and "bye". The word after
    // the address has no row.
    ASSERT_EQ(rows.size(), 5u) << (rows.empty() ? std::string("none") : rows[0]->GetText());
    ASSERT_EQ(rows.size(), blocks.size());
    EXPECT_EQ(rows[0]->GetAlignment(), TextAnchor::UpperCenter);
    EXPECT_EQ(rows[1]->GetText(), "First\nsecond");
    EXPECT_EQ(rows[3]->GetText(), "https://example.org/support");
    Text* link = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->GetText(), blocks[i].text);
        if (blocks[i].kind == HelpWindow::Block::Kind::Link && !link) link = rows[i];
    }
    ASSERT_NE(link, nullptr);
    Devices().urlOpener.SetFails(false);
    link->GetGameObject().GetComponent<Button>()->onClick.Invoke();
    ASSERT_FALSE(Devices().urlOpener.Opened().empty());
    EXPECT_EQ(Devices().urlOpener.Opened().back(), link->GetText());

    help->CloseButtonClick();
    Step(30);
    HelpWindow* again = OpenHelp(&SettingsWindow::SupportButtonClick);
    EXPECT_EQ(again, help);
    EXPECT_EQ(Shown(*again).size(), rows.size());   // built once
}

TEST_F(HelpFromSettings, ARightSwipeClosesTheHelpAndAnUpwardDragDoesNot)
{
    WriteCatalogue(2);
    Start();
    HelpWindow* help = OpenHelp(&SettingsWindow::HelpButtonClick);
    ASSERT_NE(help, nullptr);
    const Vector2 middle = ScreenCentre(*help->GetRectTransform());
    Drag(middle, {0.0f, 150.0f});
    // As many steps as the real close gets below, so a window that was closing would be gone by
    // now.
    Step(30);
    EXPECT_TRUE(help->GetGameObject().IsActiveInHierarchy());
    Drag(middle, {200.0f, 0.0f});
    Step(30);
    EXPECT_FALSE(help->GetGameObject().IsActiveInHierarchy());
}
