// The save writer of the kill test: on the data folder given, it saves as the
// game does, over and over, until it is killed. Each generation appends a
// step to the work's history log, saves the work (record, log, saves index),
// stores a setting and saves the daily progress, then writes the generation's
// number and a line end to standard output. Each work carries its number in
// the plan as its filter id, so the test can tell the records apart.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Texture2D.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/History.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "tests/kill/KillPlan.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {
std::vector<std::uint8_t> ProgressPng(int cells)
{
    Texture2D progress(KillPlan::Width, KillPlan::Height);
    progress.SetPixels32(KillPlan::ProgressTexels(cells));
    return progress.EncodeToPNG();
}

void Report(int generation)
{
    const std::string line = std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(3);   // the test has gone: stop
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::string dataDir = argv[1];
    Log::SetEcho(false);
    Folders::SetPersistentDataPath(dataDir);
    Folders::SetTemporaryCachePath(dataDir + "/.cache");
    HeadlessPlatform platform;
    AppPathsConfig::Init();
    SavedWorksList saves;
    saves.Init();
    LevelProgressControl* daily = GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();
    platform.Step();

    const ImageInfo picture = KillPlan::Picture();
    std::shared_ptr<ISavedWorkData> work;
    int workIndex = -1;
    for (int generation = 1;; ++generation) {
        const KillPlan::Step step = KillPlan::StepOf(generation);
        if (step.work != workIndex) {
            // A new work, as the first paint of one makes it: saved blank, its log opened.
            if (work && work->GetHistory2()) work->GetHistory2()->Close();
            auto fresh = std::make_shared<SavedWorkData>();
            fresh->SetFilterId(step.work);
            work = saves.Save(picture, ProgressPng(0), fresh, false).work;
            workIndex = step.work;
        }
        work->GetHistory2()->AddStep(KillPlan::HistoryStepOf(step));
        const int painted = step.firstCell + step.cells;
        work = saves.Save(picture, ProgressPng(painted), work, painted == KillPlan::Cells).work;
        SettingsStore::Shared().SetInt(KillPlan::GenerationKey, generation);
        daily->starsArray[0] = generation;
        daily->SaveProgressData();
        Report(generation);
    }
}
