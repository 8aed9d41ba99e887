#include "tests/src/game2d/Engine2DFixture.h"

#include "engine/core/Log.h"
#include "src/game2d/ColoringVideo.h"

#include <gtest/gtest.h>

using namespace Fixture2D;

class EngineReplay : public Engine2DFixture {
protected:
    // A saved work of the open picture whose history log holds these lines,
    // written to its file and read back as a reopened work reads it.
    std::shared_ptr<ISavedWorkData> WorkWithLog(const std::vector<std::string>& lines)
    {
        std::shared_ptr<ISavedWorkData> saved = saves.Save(info, *engine->GetRes(), nullptr, false).work;
        saved->GetHistory2()->Close();
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        EXPECT_TRUE(Files::ReplaceAtomically(saved->GetFullFileName() + ".his", text));
        std::shared_ptr<ISavedWorkData> reopened = saves.Load(saved->GetFullFileName());
        EXPECT_TRUE(reopened);
        if (reopened) reopened->InitHistory();
        return reopened;
    }

    ColoringVideo& Video() { return *scene.coloringVideo; }
    Color32 Shown(int x, int y) { return Video().GetResultTexture()->GetPixel32(x, y); }

    int FramesUntilDone()
    {
        int frames = 0;
        while (Video().IsPlaying() && frames < 10000) {
            Platform().Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(EngineReplay, ShowsAFrameForEveryTwoHundredTenthOfTheHistoryAndHidesAtTheEnd)
{
    Open(21, 20, std::vector<Color32>(420, Red));
    std::vector<std::string> lines;
    for (int i = 0; i < 420; ++i) lines.push_back(std::to_string(i % 21) + ":" + std::to_string(i / 21) + ";");
    Video().Init(engine->GetFullTexture(), WorkWithLog(lines));
    EXPECT_TRUE(Video().GetGameObject().IsActiveSelf());
    EXPECT_EQ(Shown(1, 0), Red);    // the first two steps are painted at once,
    EXPECT_EQ(Shown(2, 0), Unpainted);   // the rest a frame at a time
    EXPECT_EQ(FramesUntilDone(), 210);
    EXPECT_FALSE(Video().GetGameObject().IsActiveSelf());
    EXPECT_EQ(Shown(20, 19), Red);
    // The replay's camera shows the picture as the fitted view does.
    EXPECT_EQ(Video().GetVideoCamera()->orthographicSize(), scene.cameraManager->GetDefaultOrtoSize());
    EXPECT_EQ(Video().GetVideoCamera()->rect(), scene.cameraManager->GetDefaultRect());
    // The work itself is untouched.
    EXPECT_EQ(Result(0, 0), Unpainted);
}

TEST_F(EngineReplay, CellsOutsideThePictureAreSkipped)
{
    Open(3, 2, {White, Red, Green, Blue, Clear, Red});
    LogCapture log;
    Video().Init(engine->GetFullTexture(), WorkWithLog({"1:0;-1:0;", "300:2;2:1;", "32767:-32768;", "0:0;"}));
    FramesUntilDone();
    EXPECT_TRUE(log.Contains("replay: 3 cells of the history lie outside the 3 x 2 picture; they were skipped"));
    EXPECT_EQ(Shown(1, 0), Red);
    EXPECT_EQ(Shown(2, 1), Red);
    EXPECT_EQ(Shown(0, 0), White);      // white stays white
    EXPECT_EQ(Shown(2, 0), Unpainted);  // not in the history
    EXPECT_EQ(Shown(0, 1), Unpainted);
}

TEST_F(EngineReplay, ASecondRequestStartsTheReplayOver)
{
    Open(21, 20, std::vector<Color32>(420, Red));
    std::vector<std::string> lines;
    for (int i = 0; i < 420; ++i) lines.push_back(std::to_string(i % 21) + ":" + std::to_string(i / 21) + ";");
    std::shared_ptr<ISavedWorkData> saved = WorkWithLog(lines);
    Video().Init(engine->GetFullTexture(), saved);
    Platform().StepFrames(100);
    ASSERT_EQ(Shown(0, 5), Red);
    Video().Init(engine->GetFullTexture(), saved);
    EXPECT_EQ(Shown(0, 5), Unpainted);   // from the blank picture again
    EXPECT_EQ(FramesUntilDone(), 210);   // one replay, not two interleaved
    EXPECT_EQ(Shown(20, 19), Red);
}

TEST_F(EngineReplay, TranslucentColoursShowOpaqueAndAnEmptyHistoryEndsAtOnce)
{
    const Color32 glass{0, 0, 255, 128};
    Open(2, 1, {glass, Red});
    Video().Init(engine->GetFullTexture(), WorkWithLog({"0:0;"}));
    FramesUntilDone();
    EXPECT_EQ(Shown(0, 0), (Color32{0, 0, 255, 255}));

    Video().Init(engine->GetFullTexture(), WorkWithLog({}));
    EXPECT_FALSE(Video().IsPlaying());
    EXPECT_FALSE(Video().GetGameObject().IsActiveSelf());
    EXPECT_EQ(Shown(0, 0), Unpainted);
}
