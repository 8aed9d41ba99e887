/*
 * Builds the daily window's object tree and hands the finished pieces to the logic component on
 * the same root. Build makes the window frame first, then GetNameScript and LeaderboardScript,
 * because the click handlers hold a handle to the logic. DayRow returns the parts of a day row
 * that change at run time, and Build copies them into the script's fields. Texts start empty and
 * the changing pictures start hidden; GetNameScript fills them in when it initialises and when
 * pictures arrive. Several children are later found by name, so their names are part of the
 * contract between the two.
 */
#include "src/daily/DailyArtTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LeaderboardScript.h"
#include "src/ui/DailyArtWindow.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/WindowFrame.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <memory>
#include <string>

namespace {
// Layout sizes in canvas units. A row and its gap take 370 units together, and both the row
// positions and the info card below are derived from that sum.
constexpr float MarginUnits = 40.0f;
constexpr float RowUnits = 340.0f;
constexpr float RowGapUnits = 30.0f;
constexpr float IconUnits = 280.0f;
constexpr float StarUnits = 70.0f;
constexpr float DayButtonWidthUnits = 420.0f;
constexpr float DayButtonHeightUnits = 110.0f;
constexpr const char* SilhouetteShader = "Custom/GrayShader";

// The parts of a day row that GetNameScript changes later. They are plain pointers, used just long
// enough for Build to copy them into the script.
struct Row {
    Button* button = nullptr;
    Image* icon = nullptr;
    GameObject* stars = nullptr;
    Text* dateNum = nullptr;
};

// A rounded panel across the body's width, less the side margins, hung from the top edge. Offsets
// grow upward, so distances from the top are negated: top 30 and height 340 give a lower edge at
// -370 and an upper edge at -30.
RectTransform* Card(const std::string& name, RectTransform& body, float top, float height)
{
    RectTransform* card = UiBuild::Between(name, body, {0.0f, 1.0f}, {1.0f, 1.0f});
    card->SetPivot({0.5f, 1.0f});
    card->SetOffsetMin({MarginUnits, -top - height});
    card->SetOffsetMax({-MarginUnits, -top});
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);
    return card;
}

// Three outline stars with three gold ones in the same places. GetNameScript::ShowStars looks the
// children up as "StarL", "StarMarkerL" and so on, so renaming them here would leave the stars
// unchanged there without an error.
GameObject* StarGroup(RectTransform& card, float left)
{
    RectTransform* group = UiBuild::Placed("Stars", card, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                           .position = {left, 22.0f}, .size = {3.0f * StarUnits, StarUnits}});
    const char* sides[] = {"L", "M", "R"};
    for (int i = 0; i < 3; ++i) {
        // Marker and star share one placement, as ShowStars shows one or the other. The places
        // start at 0, 70 and 140 units from the group's left edge.
        const Placement place{.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {StarUnits * static_cast<float>(i), 0.0f},
                              .size = {StarUnits, StarUnits}};
        RectTransform* marker = UiBuild::Placed(std::string("StarMarker") + sides[i], *group, place);
        UiBuild::AddIcon(*marker, MenuIcons::IconSprite(MenuIcons::Icon::StarOutline, Theme::QuietInk));
        RectTransform* star = UiBuild::Placed(std::string("Star") + sides[i], *group, place);
        UiBuild::AddIcon(*star, MenuIcons::IconSprite(MenuIcons::Icon::Star, Color{1.0f, 0.78f, 0.18f, 1.0f}));
        // The row begins with the three outlines; ShowStars turns gold stars on once the day's
        // record has been read.
        star->GetGameObject().SetActive(false);
    }
    return &group->GetGameObject();
}

// One day's card. index counts rows from the top, while dailyOffset counts days from today (0, -1,
// -2) and is what the button passes on. Row 1 starts at 30 + 370 = 400 units below the body's top.
Row DayRow(RectTransform& body, int index, Handle<GetNameScript> script, int dailyOffset)
{
    Row row;
    RectTransform* card = Card("Day" + std::to_string(index), body, 30.0f + (RowUnits + RowGapUnits) * static_cast<float>(index),
                               RowUnits);
    RectTransform* iconBack = UiBuild::Placed("IconBack", *card, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                                  .position = {30.0f, 0.0f}, .size = {IconUnits, IconUnits}});
    UiBuild::AddRounded(*iconBack, Theme::AccentSoft, Corner::Card);
    // The calendar sits beside the icon under the same parent. GetNameScript's ShowIcon goes from
    // the icon to that parent and hides the child called "Placeholder", so both the name and the
    // nesting matter.
    UiBuild::AddIcon(*UiBuild::Stretched("Placeholder", *iconBack, Insets::All(70.0f)),
                     MenuIcons::IconSprite(MenuIcons::Icon::Calendar, Theme::Accent));
    RectTransform* icon = UiBuild::Stretched("Icon", *iconBack, Insets::All(12.0f));
    row.icon = UiBuild::AddImage(*icon, nullptr, Color::white);
    // Pictures need not be square; without this they would be stretched to the icon's square.
    row.icon->SetPreserveAspect(true);
    icon->GetGameObject().SetActive(false);   // until the day's picture arrives

    // Everything right of the icon shares this left edge: 30 + 280 + 40 = 350 units.
    const float left = 30.0f + IconUnits + 40.0f;
    RectTransform* day = UiBuild::Placed("DateNum", *card, {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f},
                                                            .position = {left, -26.0f}, .size = {200.0f, 100.0f}});
    row.dateNum = UiBuild::AddLabel(*day, "", {.fontSize = Theme::DisplaySize, .color = Theme::Ink,
                                               .alignment = TextAnchor::MiddleLeft, .fontStyle = FontStyle::Bold});
    row.stars = StarGroup(*card, left);

    RectTransform* button = UiBuild::Placed("Button", *card, {.anchor = {0.0f, 0.0f}, .pivot = {0.0f, 0.0f},
                                                              .position = {left, 30.0f},
                                                              .size = {DayButtonWidthUnits, DayButtonHeightUnits}});
    Image* face = UiBuild::AddRounded(*button, Theme::Accent, Corner::Control, {.raycast = true});
    // The caption stays empty until SetDailyButtonVerb writes a verb and date into it. That method
    // takes the first Text it finds under the button, so a second Text added here could receive
    // the caption instead.
    UiBuild::AddLabel(*UiBuild::Stretched("Text", *button), "", {.fontSize = Theme::CalloutSize, .color = Theme::OnAccent,
                                                                 .fontStyle = FontStyle::Bold});
    // The handler keeps a handle rather than a pointer, so a click that comes after the script is
    // gone does nothing.
    row.button = UiBuild::AddClick(*button, face, [script, dailyOffset] {
        if (GetNameScript* live = script.Get()) live->PressDownloadorPlay(dailyOffset);
    });
    return row;
}
}  // namespace

// Makes Build available under Name; the window can be created by that name only after this has
// run.
void DailyArtTemplate::Register() { Templates::Register(Name, Build); }

void DailyArtTemplate::Build(GameObject& root)
{
    DailyArtWindow* window = root.AddComponent<DailyArtWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);
    // The close handler outlives this call, so it too goes through a handle and checks it before
    // closing the window.
    Handle<DailyArtWindow> self = window;
    RectTransform* body = WindowFrame::Build(root, "daily_title", [self] {
        if (DailyArtWindow* live = self.Get()) live->CloseWindow();
    });
    // Both components go on the window's root. The script has to exist before the rows are built,
    // since their buttons capture it.
    GetNameScript* script = root.AddComponent<GetNameScript>();
    LeaderboardScript* leaderboard = root.AddComponent<LeaderboardScript>();
    const Handle<GetNameScript> logic = script;

    // The row index and the day offset must run in step: row 0 is today, row 1 yesterday, row 2
    // the day before. The assignments below rely on the same pairing; swapping one would show a
    // day's stars or picture in another day's row.
    const Row today = DayRow(*body, 0, logic, 0);
    const Row yesterday = DayRow(*body, 1, logic, -1);
    const Row ereyesterday = DayRow(*body, 2, logic, -2);
    script->todayButton = today.button;
    script->yesterdayButton = yesterday.button;
    script->ereyesterdayButton = ereyesterday.button;
    script->puzzleReadyTodayImg = today.icon;
    script->puzzleReadyYesterdayImg = yesterday.icon;
    script->puzzleReadyEreyesterdayImg = ereyesterday.icon;
    script->starsParentToday = today.stars;
    script->starsParentYesterday = yesterday.stars;
    script->starsParentEreyesterday = ereyesterday.stars;
    script->dateNumTodayText = today.dateNum;
    script->dateNumYesterdayText = yesterday.dateNum;
    script->dateNumEreyesterdayText = ereyesterday.dateNum;
    script->leaderBoardScript = leaderboard;
    // One gray material is shared by the three rows. LoadDailyPuzzleIcon puts it on the icon of a
    // day that is not completed and takes it off for a completed one.
    script->grayMaterial = std::make_shared<Material>(Shader::Find(SilhouetteShader));

    // The info card starts where a fourth row would: 30 + 3 * 370 = 1140 units from the top.
    const float top = 30.0f + 3.0f * (RowUnits + RowGapUnits);
    RectTransform* info = Card("Info", *body, top, 420.0f);
    const LabelStyle caption{.fontSize = Theme::CalloutSize, .color = Theme::SoftInk};
    script->bestTimeText = UiBuild::AddLabel(*UiBuild::Placed("BestTime", *info, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                                                   .position = {0.0f, -30.0f},
                                                                                   .size = {960.0f, 70.0f}}),
                                             "", {.fontSize = Theme::BodySize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    script->rolloverTimeText = UiBuild::AddLabel(*UiBuild::Placed("Countdown", *info, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                                                        .position = {0.0f, -110.0f},
                                                                                        .size = {960.0f, 60.0f}}),
                                                 "", caption);
    // The star badge in the card's corner. It is handed over as a whole object because Init
    // switches it off as one.
    RectTransform* newBest = UiBuild::Placed("BestTimeNew", *info, {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f},
                                                                     .position = {-20.0f, -20.0f}, .size = {60.0f, 60.0f}});
    UiBuild::AddIcon(*newBest, MenuIcons::IconSprite(MenuIcons::Icon::Star, Theme::Accent));
    script->bestTimeNewImage = &newBest->GetGameObject();
    // Init hides this line each time it runs, so whatever shows a result here has to do so after
    // Init.
    RectTransform* result = UiBuild::Placed("Result", *info, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                              .position = {0.0f, -170.0f}, .size = {960.0f, 60.0f}});
    script->resultText = UiBuild::AddLabel(*result, "", caption);

    RectTransform* board = UiBuild::Placed("LeaderboardButton", *info, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                                        .position = {0.0f, 36.0f}, .size = {560.0f, 120.0f}});
    Image* face = UiBuild::AddRounded(*board, Theme::AccentSoft, Corner::Control, {.raycast = true});
    UiBuild::AddIcon(*UiBuild::Placed("Icon", *board, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {36.0f, 0.0f},
                                                       .size = {64.0f, 64.0f}}),
                     MenuIcons::IconSprite(MenuIcons::Icon::Trophy, Theme::Accent));
    TranslatedLabel::Add(*UiBuild::Stretched("Text", *board, {.left = 110.0f, .right = 20.0f}), "leaderboard_button",
                         {.fontSize = Theme::CalloutSize, .color = Theme::Accent, .fontStyle = FontStyle::Bold});
    // The leaderboard button reaches the same script through the handle taken above, so it shares
    // the rows' protection against a script that is gone.
    script->leaderboardButton = UiBuild::AddClick(*board, face, [logic] {
        if (GetNameScript* live = logic.Get()) live->PressShowLeaderboardButton();
    });

    // Over everything while a day's picture is fetched.
    RectTransform* spinner = UiBuild::Stretched("DownloadSpinner", *body);
    // The scrim catches touches, which keeps the rows beneath from being pressed during a
    // download. It must stay the last child added to the body to lie over them.
    UiBuild::AddImage(*spinner, nullptr, Theme::Scrim, {.raycast = true});
    TranslatedLabel::Add(*UiBuild::Placed("Text", *spinner, {.size = {900.0f, 100.0f}}), "Please wait...",
                         {.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold});
    script->dlSpinner = &spinner->GetGameObject();
    // PressDownloadorPlay turns the spinner on. It goes off again when the icon is finished, when
    // the fetch fails or when no picture can be chosen.
    spinner->GetGameObject().SetActive(false);
}
