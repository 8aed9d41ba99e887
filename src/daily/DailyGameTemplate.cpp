/*
 * Builds the objects of the daily overlay and wires them into a DailyGame. The labels and stars
 * are made inactive, because DailyGame switches them on when a round starts or ends. Star outlines
 * are created before the full stars so that a won star is drawn over its place. The parts are
 * gathered in one struct and handed over after the component has been added.
 */
#include "src/daily/DailyGameTemplate.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/daily/DailyGame.h"
#include "src/daily/LeaderboardScript.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

#include <string>

namespace {
// The gap is measured from centre to centre, so stars 190 wide and 220 apart leave 30 units
// between them.
constexpr float StarUnits = 190.0f;
constexpr float StarGapUnits = 220.0f;
constexpr float StarsAboveCentreUnits = 560.0f;
constexpr float LabelHeightUnits = 70.0f;
constexpr float LabelWidthUnits = 420.0f;
constexpr Color StarGold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color StarPlace{1.0f, 1.0f, 1.0f, 0.85f};

// A pop: up from nothing past its size and back, over a third of a second.
AnimationState PopState()
{
    AnimationState pop("Pop", 0.35f);
    // The last key is scale 1, so a star rests at its natural size when the pop ends.
    pop.AddTrack<Vector3>({{0.0f, {0.2f, 0.2f, 1.0f}}, {0.6f, {1.25f, 1.25f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}},
                          [](GameObject& star, const Vector3& scale) { star.GetTransform().SetLocalScale(scale); });
    return pop;
}

// Used for outlines and full stars alike. The sprite is made white and tinted by color, and the
// state added here carries the name DailyGame plays. The star stays inactive until DailyGame::Play
// activates it.
GameObject* Star(const std::string& name, RectTransform& parent, float x, MenuIcons::Icon icon, Color color)
{
    RectTransform* rect = UiBuild::Placed(name, parent, {.position = {x, StarsAboveCentreUnits}, .size = {StarUnits, StarUnits}});
    UiBuild::AddIcon(*rect, MenuIcons::IconSprite(icon, Color::white), color);
    rect->GetGameObject().AddComponent<Animator>()->AddState(PopState());
    rect->GetGameObject().SetActive(false);
    return &rect->GetGameObject();
}

// The pivot takes the anchor's x, so the label grows inward from its own side: the left one is
// inset by +30 and the right one by -30. The top inset is negated because y grows upward.
Text* Label(const char* name, RectTransform& parent, float topInsetUnits, Vector2 anchor, float x, TextAnchor alignment)
{
    RectTransform* rect = UiBuild::Placed(name, parent, {.anchor = anchor, .pivot = {anchor.x, 1.0f},
                                                         .position = {x, -topInsetUnits},
                                                         .size = {LabelWidthUnits, LabelHeightUnits}});
    Text* text = UiBuild::AddLabel(*rect, "", {.fontSize = Theme::HeadingSize, .color = Theme::Ink, .alignment = alignment,
                                               .fontStyle = FontStyle::Bold});
    rect->GetGameObject().SetActive(false);   // until a daily picture starts
    return text;
}
}  // namespace

DailyGame* DailyGameTemplate::Build(RectTransform& window, float topInsetUnits)
{
    RectTransform* root = UiBuild::Stretched("DailyGame", window);
    Text* timer = Label("Time", *root, topInsetUnits, {0.0f, 1.0f}, 30.0f, TextAnchor::MiddleLeft);
    Text* moves = Label("Errors", *root, topInsetUnits, {1.0f, 1.0f}, -30.0f, TextAnchor::MiddleRight);

    DailyGame::Parts parts;
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the middle star: x is -220, 0 and 220.
        const float x = StarGapUnits * static_cast<float>(i - 1);
        parts.emptyStars[static_cast<std::size_t>(i)] =
            Star("StarPlace" + std::to_string(i), *root, x, MenuIcons::Icon::StarOutline, StarPlace);
    }
    for (int i = 0; i < 3; ++i) {
        const float x = StarGapUnits * static_cast<float>(i - 1);
        // Index i has to match the outline at the same index, as DailyGame pops the full stars in
        // array order from left to right.
        parts.fullStars[static_cast<std::size_t>(i)] = Star("Star" + std::to_string(i), *root, x, MenuIcons::Icon::Star, StarGold);
    }
    parts.guiTimerText = timer;
    parts.movesText = moves;
    parts.leaderBoardScript = root->GetGameObject().AddComponent<LeaderboardScript>();
    DailyGame* overlay = root->GetGameObject().AddComponent<DailyGame>();
    overlay->SetParts(parts);
    return overlay;
}
