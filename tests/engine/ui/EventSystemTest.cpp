/*
 * Drives the UI event system end to end: touches or mouse buttons are fed in at screen pixels, a
 * platform step runs a frame, and the handlers reached are compared with an expected record. Each
 * test builds its own UiRig, and most share a log in which recorder components append
 * "name:event", so both the receiver and the order are checked. The later tests swap the recorders
 * for real widgets (buttons, toggles, sliders, scroll views) and check their state and callbacks.
 * Layout is in canvas units but touches are in pixels, two units to a pixel, so a 200-unit box at
 * the centre covers pixels 220 to 320 across.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestRig.h"

using Log = std::vector<std::string>;

namespace {
// The canvas centre: (0, 0) in canvas units.
constexpr Vector2 Centre{270, 480};

// Presses and releases at one point in two separate frames, so the press has been fully handled
// before the release arrives. The position never changes, so no drag can start. A press and
// release within a single frame is tested separately.
void Tap(UiRig& rig, Vector2 at, int finger = 0)
{
    rig.platform.Touch(finger, TouchPhase::Began, at);
    rig.platform.Step();
    rig.platform.Touch(finger, TouchPhase::Ended, at);
    rig.platform.Step();
}

// Makes an image for the pointer to hit and puts the recorder on the same object. ClickRecorder
// logs down, up and click; the default EventRecorder also logs the drag events, so a test that is
// not about dragging picks the former to keep its expected log short.
template <typename Recorder = EventRecorder>
Recorder* Recording(Transform& parent, const std::string& name, Log& log, Vector2 size = {200, 200}, Vector2 position = {})
{
    Image* image = MakeImage(parent, name, size, position);
    return image->GetGameObject().AddComponent<Recorder>(log);
}
}  // namespace

TEST(EventSystem, ATapClicksOnce)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    Tap(rig, Centre);
    // Idle frames after the release would show a click that was sent again.
    rig.platform.StepFrames(3);
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
}

TEST(EventSystem, APressThatMovesPastTheThresholdIsADragAndNoClick)
{
    // The second move adds one pixel upwards, so the first case ends about 9.06 pixels from the
    // press and must still count as a click. At 30 pixels begin and the first drag come in the
    // same frame, and on release up comes before end, with no click.
    const struct {
        const char* name;
        float move;
        Log expected;
    } cases[] = {
        {"within the threshold", 9, {"pad:down", "pad:potential", "pad:up", "pad:click"}},
        {"past the threshold", 30,
         {"pad:down", "pad:potential", "pad:begin", "pad:drag", "pad:drag", "pad:up", "pad:end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no press or drag state carries over from the one before.
        UiRig rig;
        Log log;
        Recording(rig.Root(), "pad", log);
        rig.platform.Touch(0, TouchPhase::Began, Centre);
        rig.platform.Step();
        rig.platform.Touch(0, TouchPhase::Moved, {Centre.x + c.move, Centre.y});
        rig.platform.Step();
        rig.platform.Step();   // holding still sends nothing
        rig.platform.Touch(0, TouchPhase::Moved, {Centre.x + c.move, Centre.y + 1});
        rig.platform.Step();
        rig.platform.Touch(0, TouchPhase::Ended, {Centre.x + c.move, Centre.y + 1});
        rig.platform.Step();
        EXPECT_EQ(log, c.expected);
    }
}

TEST(EventSystem, ReleasingAwayFromThePressedObjectIsNoClick)
{
    UiRig rig;
    // The release is 200 pixels away, which would normally be a drag and lose the click for that
    // reason. With the threshold at 1000 the click can be missing only because the release lands
    // off the button, whose right edge is at pixel 320.
    rig.events->SetPixelDragThreshold(1000);
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    rig.platform.Touch(0, TouchPhase::Began, Centre);
    rig.platform.Step();
    rig.platform.Touch(0, TouchPhase::Ended, {Centre.x + 200, Centre.y});
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"button:down", "button:up"}));
}

TEST(EventSystem, TheFrontMostRaycastTargetWins)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "back", log);
    // Shifted 50 units, the front covers pixels 245 to 345 and the back 220 to 320. The centre at
    // 270 is on both, while 230 is on the back one alone.
    Image* front = MakeImage(rig.Root(), "front", {200, 200}, {50, 0});
    front->GetGameObject().AddComponent<ClickRecorder>(log);
    Image* decoration = MakeImage(rig.Root(), "decoration", {400, 400});
    decoration->SetRaycastTarget(false);   // drawn over both, catches nothing

    Tap(rig, Centre);
    Tap(rig, {Centre.x - 40, Centre.y});   // only the back one is there
    EXPECT_EQ(log, (Log{"front:down", "front:up", "front:click", "back:down", "back:up", "back:click"}));

    // A canvas with a higher sorting order is in front, whatever the creation order.
    log.clear();
    GameObject* popupObject = GameObject::Create("Popup");
    popupObject->AddComponent<RectTransform>();
    auto* popup = popupObject->AddComponent<Canvas>();
    // Below the rig's canvas at first, although this canvas was created later. Its image is large
    // enough to lie under the tap both times, so only the sorting order decides who gets it.
    popup->SetSortingOrder(-1);
    Recording<ClickRecorder>(popup->GetRectTransform(), "under", log, {2000, 2000});
    Tap(rig, Centre);
    popup->SetSortingOrder(1);
    Tap(rig, Centre);
    EXPECT_EQ(log, (Log{"front:down", "front:up", "front:click", "under:down", "under:up", "under:click"}));
}

TEST(EventSystem, PressesGoToTheNearestAncestorThatTakesThem)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log, {300, 100});
    MakeImage(*rig.Root().Find("button"), "icon", {50, 50});   // the icon is hit, the button answers
    Tap(rig, Centre);
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
    // Pointer data lasts only as long as the touch, so code that looks a finger up after its
    // release must be ready for null.
    EXPECT_EQ(rig.events->GetPointerData(0), nullptr);   // the finger is gone
}

TEST(EventSystem, CanvasGroupThatDoesNotBlockLetsTheTapThrough)
{
    // The third case keeps blocking on at alpha zero: a group faded to nothing still catches the
    // tap, so hiding a panel by alpha alone does not let touches through.
    const struct { bool blocks; float alpha; const char* hit; } cases[] = {
        {true, 1.0f, "front"}, {false, 1.0f, "back"}, {true, 0.0f, "front"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hit) + (c.blocks ? " blocking" : " not blocking"));
        UiRig rig;
        Log log;
        Recording<ClickRecorder>(rig.Root(), "back", log);
        // The overlay has no graphic and cannot be hit itself; what the group's setting changes is
        // whether its child "front" can be.
        RectTransform* overlay = MakeRect(rig.Root(), "overlay", {1080, 1920});
        auto* group = overlay->GetGameObject().AddComponent<CanvasGroup>();
        group->SetBlocksRaycasts(c.blocks);
        group->SetAlpha(c.alpha);
        Recording<ClickRecorder>(*overlay, "front", log);
        Tap(rig, Centre);
        EXPECT_EQ(log, (Log{std::string(c.hit) + ":down", std::string(c.hit) + ":up", std::string(c.hit) + ":click"}));
    }
}

TEST(EventSystem, MasksClipTheHitTest)
{
    const struct { const char* name; bool useMask; } kinds[] = {{"RectMask2D", false}, {"Mask", true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        UiRig rig;
        Log log;
        Recording<ClickRecorder>(rig.Root(), "background", log, {1080, 1920});
        Image* window = MakeImage(rig.Root(), "window", {100, 100});   // pixels 245..295 x 455..505
        // The window is there only to clip. As a target it would compete with the background and
        // the wide child for the taps.
        window->SetRaycastTarget(false);
        if (kind.useMask) {
            // Hiding the mask's own graphic must not stop it from clipping the hit test.
            window->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
        } else {
            window->GetGameObject().AddComponent<RectMask2D>();
        }
        Recording<ClickRecorder>(window->GetGameObject().GetTransform(), "wide", log, {400, 100});
        // The wide child spans pixels 170 to 370, so 340 is on it but beyond the window's right
        // edge at 295. The tap has to fall through to the background.
        Tap(rig, {Centre.x + 70, Centre.y});   // on the wide child, outside the mask
        Tap(rig, Centre);
        EXPECT_EQ(log, (Log{"background:down", "background:up", "background:click", "wide:down", "wide:up", "wide:click"}));
    }
}

namespace {
// Lives in a vertical list: once a drag has gone 50 pixels up or down it hands
// the drag on to the list, the way the help window's swipe area does.
class SwipeArea : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Picks between the two ways of handing over: true calls PassDragTo once the distance is
    // reached, false keeps the drag and forwards each event by hand.
    explicit SwipeArea(bool passOwnership) : m_passOwnership(passOwnership) {}
    // This is where the drag was recognised, not where the finger went down, so the 50 pixels are
    // counted from after the drag threshold.
    void OnBeginDrag(PointerEventData& data) override { m_start = data.position; }
    void OnDrag(PointerEventData& data) override
    {
        // Two parents up: the swipe area sits in the content, and the content sits in the list.
        // Another level in between would send the drag to the wrong object.
        GameObject* list = &GetTransform().GetParent()->GetParent()->GetGameObject();
        if (m_passOwnership) {
            // Once passed on, the rest of the drag belongs to the list, including its end, so this
            // component's OnEndDrag is not called.
            if (std::abs(data.position.y - m_start.y) > 50) EventSystem::PassDragTo(data, list);
            return;
        }
        // The list must get a begin before any drag. The frame that crosses the distance sends
        // only the begin, and forwarding of moves starts with the next one.
        if (!m_handed && std::abs(data.position.y - m_start.y) > 50) {
            m_handed = true;
            ExecuteEvents::ExecuteHierarchy(list, data, &IBeginDragHandler::OnBeginDrag);
        } else if (m_handed) {
            ExecuteEvents::ExecuteHierarchy(list, data, &IDragHandler::OnDrag);
        }
    }
    void OnEndDrag(PointerEventData& data) override
    {
        ++ends;
        // A swipe that stayed short of the distance never began a drag on the list, so there is
        // none to end.
        if (m_handed) ExecuteEvents::ExecuteHierarchy(&GetTransform().GetParent()->GetParent()->GetGameObject(), data,
                                                      &IEndDragHandler::OnEndDrag);
    }
    // Counts the drag ends that reach this component, which tells the two ways apart: one when
    // forwarding, none after PassDragTo.
    int ends = 0;

private:
    bool m_passOwnership = false;
    // Used only when forwarding: set with the list's begin, and the condition for sending it moves
    // and an end.
    bool m_handed = false;
    Vector2 m_start{};
};
}  // namespace

TEST(EventSystem, AChildHandsItsDragToTheScrollViewItSitsIn)
{
    for (bool passOwnership : {false, true}) {
        SCOPED_TRACE(passOwnership ? "PassDragTo" : "forwarding each event");
        UiRig rig;
        auto* list = MakeImage(rig.Root(), "list", {400, 400})->GetGameObject().AddComponent<ScrollRect>();
        RectTransform* content = RectTransform::Create("content", &list->GetGameObject().GetTransform());
        // Anchored and pivoted at the top edge and as wide as the list, so the anchored y starts
        // at 0 and grows as the content is dragged up. At 2000 units in a 400-unit view there is
        // ample room to scroll.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        list->SetContent(content);
        list->SetHorizontal(false);
        list->SetInertia(false);
        auto* swipe = MakeImage(*content, "swipe", {400, 400})->GetGameObject().AddComponent<SwipeArea>(passOwnership);
        swipe->GetGameObject().GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // The area is 400 units high, so a centre 200 below the content's top makes it fill the
        // view, and the touch at the centre lands on it.
        swipe->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -200});

        rig.platform.Touch(0, TouchPhase::Began, Centre);
        rig.platform.Step();
        // Small steps, so that the start of the drag at +20 and the handover fall in different
        // frames. The distance is 40 at +60, which is not enough, and 60 at +80, which is.
        for (float y : {20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f}) {
            rig.platform.Touch(0, TouchPhase::Moved, {Centre.x, Centre.y + y});
            rig.platform.Step();
        }
        // The swipe began at +20 and handed over 50 pixels later, at +80: the
        // 40 pixels since are 80 units.
        EXPECT_NEAR(content->GetAnchoredPosition().y, 80.0f, 1e-2f);
        rig.platform.Touch(0, TouchPhase::Ended, {Centre.x, Centre.y + 120});
        rig.platform.Step();
        // Both ways must bring the end of the drag to the list, or it would go on believing a
        // finger holds it.
        EXPECT_FALSE(list->IsDragging());
        EXPECT_EQ(swipe->ends, passOwnership ? 0 : 1);
    }
}

TEST(EventSystem, EachFingerIsItsOwnPointer)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "left", log, {200, 200}, {-300, 0});
    Recording<ClickRecorder>(rig.Root(), "right", log, {200, 200}, {300, 0});
    // The boxes are centred 150 pixels either side of the centre. Both presses arrive in one frame
    // and the releases in two, so the log shows that lifting one finger neither releases nor
    // clicks what the other holds.
    rig.platform.Touch(0, TouchPhase::Began, {Centre.x - 150, Centre.y});
    rig.platform.Touch(1, TouchPhase::Began, {Centre.x + 150, Centre.y});
    rig.platform.Step();
    rig.platform.Touch(0, TouchPhase::Ended, {Centre.x - 150, Centre.y});
    rig.platform.Step();
    rig.platform.Touch(1, TouchPhase::Ended, {Centre.x + 150, Centre.y});
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"left:down", "right:down", "left:up", "left:click", "right:up", "right:click"}));
}

TEST(EventSystem, SwitchedOffItForgetsPressesAndSendsNothing)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    rig.platform.Touch(0, TouchPhase::Began, Centre);
    rig.platform.Step();
    // Disabling also clears EventSystem::current, so code that uses it has to check that it is
    // alive.
    rig.events->SetEnabled(false);   // the game went to the background
    EXPECT_FALSE(EventSystem::current.IsAlive());
    // The release happens while nothing listens. The button gets neither an up nor a click for it,
    // not even after the system is enabled again.
    rig.platform.Touch(0, TouchPhase::Ended, Centre);
    rig.platform.Step();
    rig.events->SetEnabled(true);
    EXPECT_EQ(EventSystem::current.Get(), rig.events);
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"button:down"}));
    Tap(rig, Centre);
    EXPECT_EQ(log, (Log{"button:down", "button:down", "button:up", "button:click"}));
}

TEST(EventSystem, AFingerHeldAcrossASwitchOffIsNoTapAfterIt)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    rig.platform.Touch(0, TouchPhase::Began, Centre);
    rig.platform.Step();
    rig.events->SetEnabled(false);
    rig.platform.Step();
    rig.events->SetEnabled(true);   // back from the background, the finger still down
    // A frame with the finger still down after the switch: a held finger must not be taken for a
    // new press, or its release would click.
    rig.platform.Step();
    rig.platform.Touch(0, TouchPhase::Ended, Centre);
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"button:down"}));
}

TEST(EventSystem, ATapWithinOneFrameStillClicks)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    rig.platform.Touch(0, TouchPhase::Began, Centre);
    // Both phases are queued before the step. Looking only at the finger's state at the end of the
    // frame would miss this tap altogether.
    rig.platform.Touch(0, TouchPhase::Ended, Centre);
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
}

TEST(EventSystem, TheMouseIsAPointerWhenNoFingerIsDown)
{
    UiRig rig;
    Log log;
    Recording<ClickRecorder>(rig.Root(), "button", log);
    Input::QueueMouseButton(0, true, Centre);
    rig.platform.Step();
    // The mouse's left button goes by pointer id -1, which keeps it apart from the fingers,
    // numbered from 0.
    EXPECT_TRUE(rig.events->IsPointerOverGameObject(-1));
    Input::QueueMouseButton(0, false, Centre);
    rig.platform.Step();
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
}

TEST(Button, ClicksWhileInteractableAndTintsItsGraphic)
{
    UiRig rig;
    Image* face = MakeImage(rig.Root(), "ok", {300, 120});
    auto* button = face->GetGameObject().AddComponent<Button>();
    // The label covers the whole button and is hit first, so every tap here also checks that the
    // press climbs to the parent.
    Text* label = MakeRect(face->GetGameObject().GetTransform(), "label", {300, 120})->GetGameObject().AddComponent<Text>();
    label->SetText("OK");
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    rig.platform.Touch(0, TouchPhase::Began, Centre);   // on the label: the button takes it
    rig.platform.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(face->GetTint(), button->GetColors().pressedColor);
    rig.platform.Touch(0, TouchPhase::Ended, Centre);
    rig.platform.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(face->GetTint(), Color::white);
    EXPECT_EQ(face->GetColor(), Color::white);   // the tint leaves the colour alone

    button->SetInteractable(false);
    Tap(rig, Centre);
    EXPECT_EQ(clicks, 1);
    // The tint shows the disabled state, and the tap just before it has neither clicked nor
    // changed that.
    EXPECT_EQ(face->GetTint(), button->GetColors().disabledColor);

    // A canvas group above can make it not interactable too.
    button->SetInteractable(true);
    // Added on the root after the button exists, so the button has to notice a change in a group
    // above it and not just its own setting.
    auto* group = rig.Root().GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(rig, Centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(face->GetTint(), button->GetColors().disabledColor);
    group->SetInteractable(true);
    Tap(rig, Centre);
    EXPECT_EQ(clicks, 2);
}

TEST(Button, InsideAScrollViewADragScrollsAndDoesNotClick)
{
    UiRig rig;
    auto* list = MakeImage(rig.Root(), "list", {400, 400})->GetGameObject().AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("content", &list->GetGameObject().GetTransform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    list->SetContent(content);
    // The content's position is checked after the release, so it must not glide on.
    list->SetInertia(false);
    Image* tile = MakeImage(*content, "tile", {300, 300});
    tile->GetRectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    tile->GetRectTransform().SetAnchoredPosition({0, -200});
    auto* button = tile->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    rig.platform.Touch(0, TouchPhase::Began, Centre);
    rig.platform.Step();
    EXPECT_TRUE(button->IsPressed());
    // Far enough to start a drag. The button does not take drags, so the scroll view above it
    // does, and scrolling is measured from here: the 40 pixels from +20 to +60 are 80 units.
    rig.platform.Touch(0, TouchPhase::Moved, {Centre.x, Centre.y + 20});
    rig.platform.Step();
    EXPECT_FALSE(button->IsPressed());   // the drag ended the press
    rig.platform.Touch(0, TouchPhase::Moved, {Centre.x, Centre.y + 60});
    rig.platform.Step();
    rig.platform.Touch(0, TouchPhase::Ended, {Centre.x, Centre.y + 60});
    rig.platform.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 80.0f, 1e-2f);

    // The tile is still under the finger: a plain tap now clicks it.
    Tap(rig, Centre);
    EXPECT_EQ(clicks, 1);
}

TEST(Toggle, AClickFlipsItAndShowsTheMark)
{
    UiRig rig;
    Image* box = MakeImage(rig.Root(), "sound", {100, 100});
    Image* mark = MakeImage(box->GetGameObject().GetTransform(), "mark", {80, 80});
    auto* toggle = box->GetGameObject().AddComponent<Toggle>();
    toggle->SetGraphic(mark);
    std::vector<bool> changes;
    toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    // A new toggle starts switched on, so the first click turns it off and hides the mark.
    Tap(rig, Centre);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark->IsEnabled());
    Tap(rig, Centre);
    EXPECT_TRUE(mark->IsEnabled());
    // Sets the state silently: the list checked next holds the two clicks and no third entry.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Slider, PressAndDragSetTheValueAlongTheTrack)
{
    UiRig rig;
    Image* track = MakeImage(rig.Root(), "quality", {800, 60});   // pixels 70..470
    auto* slider = track->GetGameObject().AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("fill", &track->GetRectTransform());
    // With no size of its own, the fill is just as wide as the slider makes it, so its width can
    // be checked against the value.
    fill->SetSizeDelta({0, 0});
    slider->SetFillRect(fill);
    slider->SetMinValue(0.5f);
    slider->SetMaxValue(1.5f);
    std::vector<float> values;
    slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    // Pixel 170 is 100 into a track of 400. A quarter of the range 0.5 to 1.5 gives 0.75, and a
    // quarter of 800 units gives a fill of 200.
    rig.platform.Touch(0, TouchPhase::Began, {170, 480});   // a quarter along
    rig.platform.Step();
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->GetRect().width, 200.0f, 1e-2f);
    // The finger has left the track at 470, but the slider keeps the drag and holds the value at
    // its maximum.
    rig.platform.Touch(0, TouchPhase::Moved, {600, 490});   // past the end
    rig.platform.Step();
    EXPECT_NEAR(slider->GetValue(), 1.5f, 1e-4f);
    rig.platform.Touch(0, TouchPhase::Ended, {600, 490});
    rig.platform.Step();
    // One change for the press and one for the drag; the release leaves the value as it is and
    // reports nothing.
    ASSERT_EQ(values.size(), 2u);

    slider->SetWholeNumbers(true);
    // The maximum goes up before the value is set, since 3.4 would otherwise be cut to 1.5. It
    // then rounds to 3.
    slider->SetMaxValue(10);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->GetValue(), 3.0f);
}
