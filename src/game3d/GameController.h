#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "src/core/SceneSingleton.h"
#include "src/game2d/PaletteSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class CashImage3D;
class VoxCubeItem;

// The colouring state of the open 3D model: its cubes in build order with one
// coloured flag each, the colours of the numbers, the cubes left per number
// (kept in the model's record) and the cubes coloured so far. It turns every
// coloured cube into the palette's count events, finds the end of a number and
// of the model, puts saved progress back, restyles the cubes for the bulb hint
// and hands the zoom fade to them. It lives as long as the 3D scene.
class GameController : public SceneSingleton<GameController>, public PaletteSource {
public:
    // Every cube is coloured.
    Event<> OnComplete;
    // The colours of the numbers are known (number n is entry n - 1).
    Event<const std::vector<Color>&> VoxLoadComplete;
    // The zoom fade changed; nothing listens.
    Event<float> DepthCameraChange;

    // The builder's report of the numbers' colours, before the cubes come.
    void Initilized(const std::vector<Color>& colors);
    // The builder's cubes, once per scene: a later list is ignored.
    void SetVoxCubeItems(const std::vector<VoxCubeItem*>& cubes);
    std::vector<VoxCubeItem*> VoxCubeItems() const;
    std::size_t CubeItemCount() const { return _voxCubeItems.size(); }
    // One flag per cube, true = coloured; none until the restore has run.
    const std::vector<bool>* VoxCubeProgress() const { return m_hasProgress ? &_voxCubeProgress : nullptr; }
    void SetCustomData(std::shared_ptr<CashImage3D> model) { _vox = std::move(model); }
    const std::shared_ptr<CashImage3D>& CustomData() const { return _vox; }
    const std::vector<Color>& Colors() const { return _colors; }

    void UpdateColors() override;
    void SetCurrentIndexCollorPallete(int number) override;
    bool CheckColorLeft(int number, bool soundEnabled) override;
    // A cube of that number was coloured: by the user (soundEnabled) or by the restore.
    void OnCubeColored(int number, bool soundEnabled);
    void SetCubeItemProgress(const VoxCubeItem& cube);
    void SetTransparentColorByOffsetZ(float value);
    void OnDepthCameraChange(float value);
    void ChangeCamDepthPosition(float value);

    int ColorsCounter() const { return colorsCounter; }
    // Saved progress is being put back; a completion reached now finished the
    // work in an earlier session.
    bool IsRestoring() const { return m_restoring; }
    // The cubes the builder made for the numbers it reported.
    static std::int64_t BuiltCubeCount();

    // Read and written only by tools the live game does not use.
    bool IsLongClick = false;
    Handle<Camera> VideoCamera;

protected:
    void Awake() override;

private:
    void SetProgressOnCubes();
    int* LeftOf(int number);
    Color ColorOf(int number) const;

    std::vector<Handle<VoxCubeItem>> _voxCubeItems;
    bool m_hasCubes = false;
    std::vector<bool> _voxCubeProgress;
    bool m_hasProgress = false;
    std::shared_ptr<CashImage3D> _vox;
    int colorsCounter = 0;
    std::vector<Color> _colors;
    bool m_restoring = false;
};
