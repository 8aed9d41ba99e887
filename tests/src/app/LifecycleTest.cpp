#include "tests/src/game2d/SessionFixture.h"

#include "engine/input/Input.h"
#include "src/data/History.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The picture "flag", rows top first; red (number 1) is selected when it opens.
//   y 1:  G G W
//   y 0:  R R G
class Lifecycle : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        AddPicture("flag", {"GGW", "RRG"});
        StartToLibrary();
    }

    // A new launch of the game on the same data folder, up to the library.
    void StartAgain()
    {
        RestartProcess();
        NavigationService::Reset();
        BackgroundMusic::ResetStatics();
        StartToLibrary();
    }
};
}  // namespace

TEST_F(Lifecycle, QuittingBeforeTheAutosaveKeepsExactlyTheWorkOnScreen)
{
    Open("flag");
    TapCell(0, 0);
    TapSwatch(2);
    TapCell(2, 0);
    TapCell(0, 1);
    const std::vector<std::uint8_t> onScreen = ResultAlphas();
    ASSERT_EQ(onScreen, (std::vector<std::uint8_t>{255, 0, 255, 255, 0, 255}));
    const std::string id = LatestSaveOf("flag");
    // Only the first paint has saved so far; the autosave is 30 seconds off.
    ASSERT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 255}));

    Platform().Quit();   // the window closed, or SIGTERM
    EXPECT_EQ(StoredAlphas(id), onScreen) << "the record holds what the history holds";
    EXPECT_EQ(ReadTextFile(HistoryOf(id)), "0:0;\n2:0;\n0:1;\n");

    StartAgain();
    ASSERT_EQ(Saves().LastSaveOfImageId("gallery_2D_flag"), std::optional<std::string>(id)) << "the saves index names it";
    Continue(Saves().LoadById(id));
    EXPECT_EQ(ResultAlphas(), onScreen);
}

TEST_F(Lifecycle, TheBackKeyOnTheLibraryPausesTheGameInTheBackgroundUntilItComesBack)
{
    ASSERT_TRUE(Files::Delete((Worked() / "swl.swl").string()));
    LogCapture log;
    Platform().PressKey(KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(Platform().IsPaused());
    EXPECT_TRUE(log.Contains("pause_AppData.SecondsInGame: "));
    EXPECT_TRUE(Files::Exists((Worked() / "swl.swl").string())) << "the pause wrote the saves index";
    // The game keeps running in the background; the menu stays as it was.
    Step(10);
    EXPECT_TRUE(InLibrary());
    EXPECT_FALSE(log.Contains("unpause_AppData.SecondsInGame: "));
    Platform().Resume();
    EXPECT_TRUE(log.Contains("unpause_AppData.SecondsInGame: "));
    EXPECT_FALSE(Platform().IsPaused());
}
