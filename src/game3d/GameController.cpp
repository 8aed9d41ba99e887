/*
 * Tracks the colouring of one 3D model from the builder's reports to the last cube. The model is
 * set first, then the colours arrive, then the cubes, and UpdateColors puts saved progress back on
 * them. User and restored colourings both pass through OnCubeColored, which lowers the number's
 * count in the model and raises the events. The cube list and the flag list share their positions,
 * so neither may be reordered alone.
 */
#include "src/game3d/GameController.h"

#include "engine/core/Log.h"
#include "src/core/AppData.h"
#include "src/daily/DailyGame.h"
#include "src/data/CashImage3D.h"
#include "src/data/SavedWorkData3D.h"
#include "src/game3d/Loader3D.h"
#include "src/game3d/MVImporter.h"
#include "src/game3d/ProgressManager.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"

void GameController::Awake() { Register(*this); }

std::int64_t GameController::BuiltCubeCount()
{
    std::int64_t total = 0;
    // The used entries are indices into the count array: entries 3 and 7 with counts of 10 and 5
    // give 15.
    for (const int entry : MVImporter::usedPallate) total += MVImporter::colorCountArray[static_cast<std::size_t>(entry)];
    return total;
}

void GameController::Initilized(const std::vector<Color>& colors)
{
    // One entry per number, also for numbers whose palette entries hold the same colour.
    _colors = colors;
    // Raised before the cubes are handed over, so a listener must not expect them yet; the scene's
    // own handler waits a frame.
    VoxLoadComplete.Invoke(_colors);
    // Held by the overlay until it exists: its timer starts as the game window opens.
    if (DailyGame::IsDailyArt()) DailyGame::UpdateGUI(static_cast<int>(BuiltCubeCount()));
}

void GameController::SetVoxCubeItems(const std::vector<VoxCubeItem*>& cubes)
{
    // A flag rather than a test for an empty list, so an empty first list also shuts out later
    // ones.
    if (m_hasCubes) return;
    m_hasCubes = true;
    _voxCubeItems.reserve(cubes.size());
    for (VoxCubeItem* cube : cubes) _voxCubeItems.emplace_back(cube);
}

std::vector<VoxCubeItem*> GameController::VoxCubeItems() const
{
    std::vector<VoxCubeItem*> cubes;
    cubes.reserve(_voxCubeItems.size());
    // A handle that gives null stays in the result as null, so positions keep matching the flags.
    for (const Handle<VoxCubeItem>& cube : _voxCubeItems) cubes.push_back(cube.Get());
    return cubes;
}

// Points into the model's own map, so lowering the value changes the model's count directly. Null
// means no model, no counts or an unknown number.
int* GameController::LeftOf(int number)
{
    std::map<int, int>* counts = _vox ? _vox->ColorsCount() : nullptr;
    if (!counts) return nullptr;
    const auto found = counts->find(number);
    return found == counts->end() ? nullptr : &found->second;
}

Color GameController::ColorOf(int number) const
{
    // Numbers start at 1: with three colours, number 3 reads entry 2, while 0 and 4 give white.
    if (number < 1 || static_cast<std::size_t>(number) > _colors.size()) return Color::white;
    return _colors[static_cast<std::size_t>(number - 1)];
}

void GameController::UpdateColors()
{
    // The flags are put back before the saver starts.
    SetProgressOnCubes();
    if (ProgressManager* saver = ProgressManager::Instance()) saver->StartSaveProcess();
}

void GameController::SetProgressOnCubes()
{
    const ProgressManager* saver = ProgressManager::Instance();
    const std::shared_ptr<SavedWorkData3D> record = saver ? saver->LoadProgressTest() : nullptr;
    const std::size_t cubeCount = _voxCubeItems.size();
    // A model that built no cubes has no progress, so nothing of it is saved.
    if (cubeCount == 0) return;
    if (record && !record->Progress.empty()) {
        // One flag per cube: extra flags are dropped, missing ones are false.
        _voxCubeProgress = record->Progress;
        _voxCubeProgress.resize(cubeCount, false);
        m_hasProgress = true;
        // Lets listeners of the events raised in this loop tell a restored completion from a fresh
        // one through IsRestoring.
        m_restoring = true;
        for (std::size_t i = 0; i < cubeCount; ++i) {
            if (!_voxCubeProgress[i]) continue;
            VoxCubeItem* cube = _voxCubeItems[i].Get();
            // Coloured first, so that a completion reached here saves the
            // model as it stands; a cube coloured already is not counted again.
            if (cube && cube->SetProgressForCube()) OnCubeColored(cube->ColorIndex, false);
        }
        m_restoring = false;
    } else if (!m_hasProgress) {
        // Only when no flags exist yet: a later call without saved progress keeps what has been
        // recorded since.
        _voxCubeProgress.assign(cubeCount, false);
        m_hasProgress = true;
    }
    // Cubes with index 0 need no colouring. They are flagged directly and never reach
    // colorsCounter, since OnCubeColored ignores 0.
    for (std::size_t i = 0; i < cubeCount; ++i)
        if (const VoxCubeItem* cube = _voxCubeItems[i].Get(); cube && cube->ColorIndex == 0) _voxCubeProgress[i] = true;
}

void GameController::SetCurrentIndexCollorPallete(int number)
{
    Loader3D::CurrentIndex = number;
    // Outside bulb mode only the chosen number changes, and the walk over the cubes is spared.
    if (!AppData::GetBulbMode()) return;
    for (const Handle<VoxCubeItem>& handle : _voxCubeItems)
        if (VoxCubeItem* cube = handle.Get()) cube->SetHighLightColorByFaceCube();
}

bool GameController::CheckColorLeft(int number, bool /*soundEnabled*/)
{
    // Without listeners the answer is false even when cubes are left, so false alone does not mean
    // the number is finished.
    if (!OnCountLeft.HasListeners()) return false;
    const int* left = LeftOf(number);
    const int count = left ? *left : 0;
    OnCountLeft.Invoke(ColorOf(number), count, number);
    return count > 0;
}

void GameController::OnCubeColored(int number, bool soundEnabled)
{
    if (number <= 0) return;
    int* left = LeftOf(number);
    if (!left) {
        Log::Error("game3d: number " + std::to_string(number) + " has no cubes to count; the cube is coloured uncounted");
        return;
    }
    *left -= 1;
    // Reported after the subtraction, so listeners get the new count. A number with 2 cubes
    // reports 1, then 0, and the second call also raises OnColorComplete below.
    CheckColorLeft(number, false);
    if (soundEnabled) OnPaintedPixel.Invoke(ColorOf(number));
    if (*left <= 0) {
        OnColorComplete.Invoke(ColorOf(number), number);
        if (soundEnabled)
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayCompleteColor();
    }
    colorsCounter += 1;
    // Equality makes the completion run on the call that reaches the total, not on later ones.
    // Cubes that returned early above are not part of this count.
    if (!_vox || colorsCounter != _vox->CubesCount()) return;

    ProgressManager* saver = ProgressManager::Instance();
    // Marked complete before OnComplete, so its listeners already find the saver in that state.
    if (saver) saver->SetComplete();
    OnComplete.Invoke();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayVictory();
    if (!saver) return;
    // Copied into plain values so that the callback does not depend on this controller still
    // existing when it runs.
    const int counted = colorsCounter;
    const int numbers = static_cast<int>(_colors.size());
    saver->SaveWork([counted, numbers](const std::shared_ptr<SavedWorkData3D>& work) {
        AnalyticsManager* analytics = AnalyticsManager::Instance();
        if (analytics && work && work->GetImageInfo()) analytics->ImageDone(*work->GetImageInfo(), counted, numbers);
    });
}

void GameController::SetCubeItemProgress(const VoxCubeItem& cube)
{
    // The cube's place among the model's cubes is its place in the list.
    const std::size_t place = cube.CubeIndex();
    // The reported index is trusted only if that place really holds this cube; otherwise the list
    // is searched. Before the restore the flag list is empty and nothing is recorded.
    if (place < _voxCubeItems.size() && place < _voxCubeProgress.size() && _voxCubeItems[place].Get() == &cube) {
        _voxCubeProgress[place] = true;
        return;
    }
    for (std::size_t i = 0; i < _voxCubeItems.size() && i < _voxCubeProgress.size(); ++i)
        if (_voxCubeItems[i].Get() == &cube) {
            _voxCubeProgress[i] = true;
            return;
        }
}

void GameController::SetTransparentColorByOffsetZ(float value)
{
    if (_voxCubeItems.empty()) return;
    for (const Handle<VoxCubeItem>& handle : _voxCubeItems)
        if (VoxCubeItem* cube = handle.Get()) cube->SetTransparentColorByOffsetZ(value);
}

void GameController::OnDepthCameraChange(float value) { DepthCameraChange.Invoke(value); }

void GameController::ChangeCamDepthPosition(float value)
{
    // The cubes take the new fade before the event goes out.
    SetTransparentColorByOffsetZ(value);
    OnDepthCameraChange(value);
}
