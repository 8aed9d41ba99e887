/*
 * Exercises the state models that hang off the shared WorkbookModel: tool modes, selected colour,
 * brush type and tutorial clicks. Every test starts with Init, which swaps in a new holder, then
 * subscribes to events, drives the setters and compares events and stored state. References to a
 * model must be taken after Init, because the old holder dies with the swap.
 */
#include "src/game2d/WorkbookModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Records the tool events of a SpecBoostersModel in the order they come.
struct BoosterEvents {
    // The handlers capture this and are not unsubscribed, so a recorder must stay at its address,
    // and the model must raise nothing once it is gone.
    explicit BoosterEvents(SpecBoostersModel& model)
    {
        // The text comes from the mode read during the event, so it also shows that the new value
        // is stored before listeners run.
        model.OnLassoModeChanged.Subscribe([this](SpecBoostersModel& m) { events.push_back(m.GetLassoMode() ? "lasso on" : "lasso off"); });
        model.OnBombModeChanged.Subscribe([this](SpecBoostersModel& m) { events.push_back(m.GetBombMode() ? "bomb on" : "bomb off"); });
        model.OnStateChanged.Subscribe([this](SpecBoostersModel&) { events.push_back("spent"); });
    }
    std::vector<std::string> events;
};
}  // namespace

TEST(WorkbookModels, ToolModesSwitchAndRaiseTheirEventsInOrder)
{
    using Events = std::vector<std::string>;
    // Arming one tool also switches the other off and raises its event, even if it was off
    // already: the first toggle gives "lasso on", "bomb off", the second only "lasso off". Passing
    // true arms instead of toggling, so a repeat leaves the bomb on and raises both events again.
    const struct {
        const char* name;
        void (*act)(SpecBoostersModel&);
        Events expected;
        bool lasso, bomb;
    } cases[] = {
        {"lasso toggled twice", [](SpecBoostersModel& m) { m.ChangeLassoMode(false); m.ChangeLassoMode(false); },
         {"lasso on", "bomb off", "lasso off"}, false, false},
        {"bomb armed over the lasso", [](SpecBoostersModel& m) { m.ChangeLassoMode(false); m.ChangeBombMode(false); },
         {"lasso on", "bomb off", "bomb on", "lasso off"}, false, true},
        {"bomb forced while on", [](SpecBoostersModel& m) { m.ChangeBombMode(true); m.ChangeBombMode(true); },
         {"bomb on", "lasso off", "bomb on", "lasso off"}, false, true},
        {"lasso spent stays armed", [](SpecBoostersModel& m) { m.ChangeLassoMode(false); m.SpendLasso(); },
         {"lasso on", "bomb off", "spent"}, true, false},
        {"setter without a change", [](SpecBoostersModel& m) { m.SetLassoMode(false); }, {"lasso off"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookModel::Init();
        SpecBoostersModel& model = WorkbookModel::Instance()->GetSpecBoostersModel();
        BoosterEvents recorder(model);
        c.act(model);
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_EQ(model.GetLassoMode(), c.lasso);
        EXPECT_EQ(model.GetBombMode(), c.bomb);
    }
}

TEST(WorkbookModels, ColourAndBrushSettersRaiseEventsEvenWithoutAChange)
{
    WorkbookModel::Init();
    WorkbookModel& models = *WorkbookModel::Instance();
    EXPECT_EQ(models.GetCurrentColorModel().GetColor(), Color::clear);
    EXPECT_EQ(models.GetColorizationModeModel().GetCurrentSpaceType(), ColorizationModeModel::BrushType::Singular);

    // The handlers below hold references to these locals while the model outlives the test, so
    // nothing may raise the events between its end and the next Init.
    int colourEvents = 0, brushEvents = 0;
    models.GetCurrentColorModel().OnStateChanged.Subscribe([&](CurrentColorModel& m, bool flag) {
        EXPECT_TRUE(flag);
        EXPECT_EQ(m.GetColor(), Color::red);   // stored before the event
        ++colourEvents;
    });
    models.GetColorizationModeModel().OnSpaceTypeChanged.Subscribe([&](ColorizationModeModel&) { ++brushEvents; });

    models.GetCurrentColorModel().UpdateColor(Color::red);
    models.GetCurrentColorModel().UpdateColor(Color::red);
    models.GetCurrentColorModel().SetColor(Color::red);   // the plain setter raises nothing
    EXPECT_EQ(colourEvents, 2);

    // Singular is already current, yet this counts as the first event; the toggle to Plural is the
    // second.
    models.GetColorizationModeModel().SetCurrentSpaceType(ColorizationModeModel::BrushType::Singular);
    models.GetColorizationModeModel().ChangeBrushType();
    EXPECT_EQ(brushEvents, 2);
    EXPECT_EQ(models.GetColorizationModeModel().GetCurrentSpaceType(), ColorizationModeModel::BrushType::Plural);
    models.GetColorizationModeModel().ChangeBrushType();
    EXPECT_EQ(models.GetColorizationModeModel().GetCurrentSpaceType(), ColorizationModeModel::BrushType::Singular);
}

TEST(WorkbookModels, ANewHolderStartsFreshAndLeavesTheOldListenersBehind)
{
    WorkbookModel::Init();
    // Held weakly, since a shared pointer here would itself keep the old holder alive.
    const std::weak_ptr<WorkbookModel> first = WorkbookModel::SharedInstance();
    int oldEvents = 0;
    WorkbookModel::Instance()->GetSpecBoostersModel().OnLassoModeChanged.Subscribe([&](SpecBoostersModel&) { ++oldEvents; });
    // Moves lasso and click counter off their defaults, so the checks on the fresh holder can tell
    // a reset from carried-over state.
    WorkbookModel::Instance()->GetSpecBoostersModel().ChangeLassoMode(true);
    WorkbookModel::Instance()->GetTutorialModel().ImageClick();
    ASSERT_EQ(oldEvents, 1);

    WorkbookModel::Init();
    EXPECT_TRUE(first.expired());   // a component holding it weakly sees it is gone
    WorkbookModel& fresh = *WorkbookModel::Instance();
    EXPECT_FALSE(fresh.GetSpecBoostersModel().GetLassoMode());
    EXPECT_EQ(fresh.GetTutorialModel().GetImageClickCounter(), 0);
    // Raises the lasso event on the new model; a listener carried over would bring the count to 2.
    fresh.GetSpecBoostersModel().ChangeLassoMode(false);
    EXPECT_EQ(oldEvents, 1);
}
