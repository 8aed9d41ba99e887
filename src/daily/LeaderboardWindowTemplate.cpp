/*
 * Builds the daily board's window from code and registers the builder under the name the window is
 * opened by. Build adds the window component first, then the frame, trophy, card and labels, and
 * last hands the labels to the window, which fills them later in Init. The vertical layout is
 * derived from the constants below, so the card grows with the number of lines.
 */
#include "src/daily/LeaderboardWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/daily/LeaderboardWindow.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/WindowFrame.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <string>
#include <vector>

namespace {
constexpr int BoardLines = 10;
constexpr float LineUnits = 110.0f;
constexpr float MarginUnits = 60.0f;
constexpr float TrophyUnits = 200.0f;
}  // namespace

void LeaderboardWindowTemplate::Register() { Templates::Register(LeaderboardWindow::TemplateName, Build); }

void LeaderboardWindowTemplate::Build(GameObject& root)
{
    LeaderboardWindow* window = root.AddComponent<LeaderboardWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);
    // The close callback holds a handle, not the raw pointer, so a click that arrives after the
    // window is gone does nothing.
    Handle<LeaderboardWindow> self = window;
    RectTransform* body = WindowFrame::Build(root, "leaderboard_title", [self] {
        if (LeaderboardWindow* live = self.Get()) live->CloseButtonClick();
    });

    RectTransform* trophy = UiBuild::Placed("Trophy", *body, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                              .position = {0.0f, -50.0f}, .size = {TrophyUnits, TrophyUnits}});
    UiBuild::AddIcon(*trophy, MenuIcons::IconSprite(MenuIcons::Icon::Trophy, Theme::Accent));
    // Space above the trophy, the trophy itself and the gap below it: 50 + 200 + 50 = 300 units
    // down to the card.
    const float top = 50.0f + TrophyUnits + 50.0f;

    RectTransform* card = UiBuild::Stretched("Board", *body, {.left = MarginUnits, .right = MarginUnits, .top = top});
    card->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    card->SetPivot({0.5f, 1.0f});
    // The width is the body's less 60 units on each side. The height is 110 x 10 + 40 = 1140: the
    // last row ends at 20 + 1100 = 1120, which leaves 20 units below it to match the 20 above the
    // first.
    card->SetSizeDelta({-2.0f * MarginUnits, LineUnits * BoardLines + 40.0f});
    card->SetAnchoredPosition({0.0f, -top});
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);

    std::vector<Text*> lines;
    for (int i = 0; i < BoardLines; ++i) {
        RectTransform* line = UiBuild::Placed("Line" + std::to_string(i + 1), *card,
                                              {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                               .position = {0.0f, -20.0f - LineUnits * static_cast<float>(i)},
                                               .size = {860.0f, LineUnits}});
        lines.push_back(UiBuild::AddLabel(*line, "", {.fontSize = Theme::BodySize, .color = i == 0 ? Theme::Accent : Theme::Ink,
                                                      .alignment = TextAnchor::MiddleLeft}));
    }
    // This label overlaps the first rows. That works because Init activates it only when there are
    // no scores, and then every row is hidden.
    RectTransform* empty = UiBuild::Placed("Empty", *card, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                            .position = {0.0f, -40.0f}, .size = {860.0f, 2.0f * LineUnits}});
    Text* emptyText = TranslatedLabel::Add(*empty, "leaderboard_empty", {.fontSize = Theme::BodySize, .color = Theme::SoftInk});
    window->SetParts(lines, emptyText);
}
