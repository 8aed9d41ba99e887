#include "engine/io/Files.h"
#include "engine/io/PendingReplaces.h"
#include "engine/io/PngCodec.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/History.h"
#include "src/data/SavedWorkData.h"
#include "src/data/Serializer.h"
#include "tests/kill/KillPlan.h"
#include "tests/src/game2d/SessionFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Serialization::Serializer;

namespace {
namespace fs = std::filesystem;

// A writer saving over and over (tests/kill/SaveWriter.cpp) is killed with
// SIGKILL at a random moment, then the game starts on its data folder: every
// file must hold its old or its new content, and the work must open
// consistent with its history log. MONDRAKE_KILLS sets the number of kills
// (the README gives the long run), MONDRAKE_KILL_SEED replays a run.
class SaveKill : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        AddPicture(KillPlan::PictureName, KillPlan::Width, KillPlan::Height, KillPlan::PictureTexels());
    }

    static int EnvInt(const char* name, int fallback)
    {
        const char* value = std::getenv(name);
        return value && *value ? std::atoi(value) : fallback;
    }

    // Runs the writer on the data folder for delayMs, kills it and answers the last generation it finished.
    int RunAndKill(int delayMs)
    {
        int out[2];
        if (::pipe(out) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string writer = MONDRAKE_SAVE_WRITER;
        const std::string dataDir = DataDir().Path().string();
        char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(dataDir.c_str()), nullptr};
        pid_t child = -1;
        const int spawned = posix_spawn(&child, writer.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        EXPECT_EQ(spawned, 0) << writer;
        if (spawned != 0) {
            ::close(out[0]);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;
        std::string reported;
        char buffer[4096];
        for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<std::size_t>(got));
        ::close(out[0]);
        const std::size_t end = reported.rfind('\n');
        if (end == std::string::npos) return 0;
        const std::size_t start = reported.rfind('\n', end - 1);
        return std::atoi(reported.c_str() + (start == std::string::npos ? 0 : start + 1));
    }

    void EmptyDataFolder()
    {
        // The last start's saves may still be on their way to the disk (a
        // temporary file about to be renamed), as they are when the game quits.
        PendingReplaces::WaitForAll();
        RestartProcess();
        for (const auto& entry : fs::directory_iterator(DataDir().Path())) fs::remove_all(entry.path());
    }

    struct Work {
        std::string id;
        int previewCells = 0;
        int loggedCells = 0;
    };

    // Cells painted in a stored preview, which must be the first ones of the plan.
    static int PreviewCells(const std::vector<std::uint8_t>& png)
    {
        std::optional<RgbaImage> image = DecodePng(png);
        EXPECT_TRUE(image && image->width == KillPlan::Width && image->height == KillPlan::Height);
        if (!image) return -1;
        int cells = 0;
        for (std::size_t i = 3; i < image->rgba.size(); i += 4) cells += image->rgba[i] == 255;
        Texture2D decoded(1, 1);
        decoded.LoadImage(png);
        const std::vector<Color32> expected = KillPlan::ProgressTexels(cells);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), decoded.Texels().begin())) << "painted cells out of order";
        return cells;
    }

    // Cells of the whole lines of a log, each of which must be the next step of work w.
    // A cut last line is allowed only where a write may have been under way.
    static int LoggedCells(const std::string& text, int work, bool mayBeCut)
    {
        int cells = 0;
        std::size_t start = 0;
        int generation = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                EXPECT_TRUE(mayBeCut) << "a cut line in a finished log";
                break;
            }
            do ++generation;
            while (KillPlan::StepOf(generation).work != work);
            const KillPlan::Step step = KillPlan::StepOf(generation);
            EXPECT_EQ(text.substr(start, end - start), KillPlan::HistoryStepOf(step).ToString()) << "line of generation " << generation;
            cells = step.firstCell + step.cells;
            start = end + 1;
        }
        return cells;
    }

    // The files exactly as the kill left them, before anything reads them.
    std::map<int, Work> CheckFilesAsLeft(int done)
    {
        const int current = KillPlan::StepOf(done + 1).work;
        std::map<int, Work> works;
        for (const std::string& path : Files::ListFiles((DataDir() / "Worked").string())) {
            if (!path.ends_with(".dat")) continue;
            const std::shared_ptr<ISavedWorkData> record = Serializer::LoadFromFile<ISavedWorkData>(path);
            EXPECT_TRUE(record) << path << " is damaged";
            if (!record) continue;
            const int w = record->GetFilterId();
            EXPECT_FALSE(works.count(w)) << "two records of work " << w;
            Work& work = works[w];
            work.id = record->GetId();
            work.previewCells = PreviewCells(record->GetPreview());
            work.loggedCells = LoggedCells(ReadTextFile(path + ".his"), w, w == current);
            const int before = KillPlan::CellsOf(w, done), after = KillPlan::CellsOf(w, done + 1);
            SCOPED_TRACE("work " + std::to_string(w) + " after generation " + std::to_string(done));
            EXPECT_TRUE(work.previewCells == before || work.previewCells == after) << work.previewCells;
            EXPECT_TRUE(work.loggedCells == before || work.loggedCells == after) << work.loggedCells;
            EXPECT_LE(work.previewCells, work.loggedCells) << "the log is written before the record";
        }
        // Every work begun before the generation under way has its record.
        const bool currentBegun = done > 0 && KillPlan::StepOf(done).work == current;
        for (int w = 0; w < (currentBegun ? current + 1 : current); ++w)
            EXPECT_TRUE(works.count(w)) << "work " << w << " has no record after generation " << done;
        if (fs::exists(DataDir() / "Worked" / "swl.swl")) {
            EXPECT_TRUE(Serializer::LoadFromFile<SavesIndex>((DataDir() / "Worked" / "swl.swl").string())) << "the index is damaged";
        }
        return works;
    }
};
}  // namespace

TEST_F(SaveKill, SavesKilledAtRandomMomentsAreOldOrNewAndTheWorkOpensConsistent)
{
    const int kills = EnvInt("MONDRAKE_KILLS", 24);
    const unsigned seed = static_cast<unsigned>(EnvInt("MONDRAKE_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    // From before the writer's first save to a dozen generations in.
    std::uniform_int_distribution<int> delayMs(0, 400);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const int delay = delayMs(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms (MONDRAKE_KILL_SEED=" +
                     std::to_string(seed) + ")");
        QuietLog log;   // the files are read before the start, and the start reports what it repairs
        EmptyDataFolder();
        const int done = RunAndKill(delay);
        ASSERT_GE(done, 0);
        SCOPED_TRACE("the writer finished generation " + std::to_string(done));
        const std::map<int, Work> works = CheckFilesAsLeft(done);

        StartToLibrary();
        for (const auto& [w, work] : works) {
            const auto& saves = Saves().Index().at(KillPlan::Picture().IdText());
            EXPECT_TRUE(std::any_of(saves.begin(), saves.end(), [&](const SavedWorkInfo& save) { return save.Id == work.id; }))
                << "work " << w << " is not indexed";
        }
        const int generation = Store().GetInt(KillPlan::GenerationKey);
        EXPECT_TRUE(generation == done || generation == done + 1) << generation;
        EXPECT_FALSE(fs::exists(DataDir() / "settings.sqlite.corrupt"));
        ASSERT_TRUE(LevelProgressControl::control.Get());
        const int daily = LevelProgressControl::control.Get()->starsArray[0];
        EXPECT_TRUE(daily == done || daily == done + 1) << daily;

        // The newest work opens showing exactly the cells of its log, which the replay paints.
        if (works.empty()) continue;
        const Work& newest = works.rbegin()->second;
        Continue(Saves().LoadById(newest.id));
        const std::vector<std::uint8_t> alphas = ResultAlphas();
        std::vector<std::uint8_t> expected(KillPlan::Cells, 0);
        for (int i = 0; i < newest.loggedCells; ++i) {
            const ShortVector2 cell = KillPlan::Cell(i);
            expected[static_cast<std::size_t>(cell.X + KillPlan::Width * cell.Y)] = 255;
        }
        EXPECT_EQ(alphas, expected);
        int replayed = 0;
        for (const HistoryStep& step : Engine().GetHistory()->Steps) replayed += static_cast<int>(step.Vectors.size());
        EXPECT_EQ(replayed, newest.loggedCells);
        EXPECT_EQ(Engine().GetCompleted(), newest.loggedCells == KillPlan::Cells);
    }
}
