#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "src/core/ImageOpenType.h"
#include "src/data/HistoryStep.h"
#include "src/data/IColoringEngine.h"
#include "src/data/ImageInfo.h"

class Camera;
class CameraManager;
class GameObject;
class History;
class ISavedWorkData;
class Material;
class MeshRenderer;
class TextMesh;
class Texture2D;
class Transform;
struct NumberColoringObjects;

// The 2D colouring engine of one open picture. Every picture texel is a cell;
// opaque white is background, transparent white is nothing, and every other
// distinct colour is a palette colour whose number is its position + 1.
//
// It keeps the layers of the picture (grey picture, cell grid, highlight grid,
// number tiles, result layer), the count of uncoloured cells per colour, and
// paints cells: a right colour makes a cell opaque in its own colour (at alpha
// 1 also for a translucent picture colour, so every colour can be finished),
// is recorded in the work's history and lowers the counts; a wrong colour
// leaves a half-transparent mark.
//
// Saving contract. Init opens a blank result layer; for a continued work
// (ImageOpenType::Continued) the saved progress comes one frame later through
// ApplyResTexture. Until it has come, IsAwaitingSavedWork() is true, GetRes()
// answers none (so a save then writes nothing over the stored work) and
// taps paint nothing. A session that finds it has no save to apply after all
// calls CancelSavedWorkWait().
class NumberColoring : public Component, public IColoringEngine {
public:
    static constexpr int CELL_SIZE = 50;
    // Number tiles are cut at this many pixels a side (72 cells).
    static constexpr int TilePixels = 3600;
    // Number tiles take 10 kB a cell; a picture of more than 128 x 128 cells'
    // worth opens without them rather than risk running out of memory.
    static constexpr std::int64_t MaxNumberTileBytes = std::int64_t{CELL_SIZE} * CELL_SIZE * 4 * 128 * 128;

    NumberColoring();
    ~NumberColoring() override;

    Color borderColor = Color::grey;
    int borderWidth = 1;

    Event<> OnComplete;
    Event<Color> OnColorComplete;
    Event<Color, int> OnCountLeft;
    Event<Color> OnPaintedPixel;

    // Opens a picture (once per scene). tex must stay unchanged while it is open.
    void Init(const ImageInfo& imageInfo, ImageOpenType imageOpenType, std::shared_ptr<Texture2D> tex);

    const std::vector<Color>& GetColors() const { return m_colors; }
    // The cells left of a colour, raising OnCountLeft and, at 0, OnColorComplete
    // (with the colour-complete sound when soundEnabled). With soundEnabled
    // false the count is taken anew from the texel arrays; with true the stored
    // count is used. A colour not in the palette answers 0 and raises nothing.
    int CheckColor(Color color, std::span<const Color32> resPixels, std::span<const Color32> rightPixels, bool soundEnabled);
    // CheckColor on the live layers; false while a layer has no texture.
    bool CheckColorLeft(Color color, bool soundEnabled);
    // Result texels below alpha 0.9 (uncoloured and wrongly marked cells); 0 without layers.
    int GetColorsNumber() const;
    // Puts a saved work's progress picture in place of the result layer. A
    // picture of another size is refused (logged): the work then opens blank
    // and not completed, with its history.
    void ApplyResTexture(std::shared_ptr<Texture2D> tex, bool completed, History* history) override;
    bool IsAwaitingSavedWork() const { return m_awaitingSavedWork; }
    void CancelSavedWorkWait() { m_awaitingSavedWork = false; }
    // The result layer as PNG with every alpha below 1 set to 0 (wrong marks
    // and unpainted cells come back uncoloured); none without a result layer
    // or while a saved work is awaited.
    std::optional<std::vector<std::uint8_t>> GetRes() const;
    std::shared_ptr<Texture2D> GetFullTexture() const override;
    bool GetCompleted() const { return m_completed; }
    void SetCompleted(bool completed) { m_completed = completed; }
    // Writes the picture and the result layer as "1.png" and "2.png" in the working folder.
    void SaveImages() const;

    // Painting. A screen point in pixels becomes the cell under it, painted
    // with the selected colour of WorkbookModel::Instance().
    void TryClickPixel(Vector2 mousePosition);
    bool CheckClickPixel(Vector2 mousePosition) const;
    // pixelPos: cell x + fraction, cell y + fraction.
    void SetPixelColor(Vector2 pixelPos, Color color);
    void AddHistoryStep(HistoryStep historyStep);
    // The tools, on the result texels coloredPixels (picture texels rightPixels).
    // The lasso answers the cells of its step, the tapped one included.
    int CheckLassoNeighbours(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x, int y, Color color);
    void CheckBombNeighbours(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x, int y, Color color);
    // The same fill as the lasso without a history step (an earlier tool kept for trials).
    void CheckLassoNeighbours1(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x, int y, Color color);
    // True while the work has no history step; false for good once it has one.
    bool IsEmpty();
    void CheatComplete();
    History* GetHistory() const { return m_history; }

    // The first right paint of a work without history asks this for the work's
    // save (force true), whose history then records the steps. The session
    // sets it; without one the steps are kept in memory only.
    using SaveWorkHandler = std::function<std::shared_ptr<ISavedWorkData>(bool force)>;
    void SetSaveWorkHandler(SaveWorkHandler handler) { m_saveWork = std::move(handler); }

    // The highlight colour of the highlight grid.
    void SetColor(Color color);
    // Bakes the number tiles over several frames, then calls endAction.
    Routine GenerateNumbersCoroutine_new(std::function<void()> endAction);
    bool IsBakingNumbers() const { return m_baking.IsRunning(); }
    // The tile objects made by the last baking, left to right, bottom to top in each column.
    std::vector<GameObject*> GetNumberTiles() const;

    // The zoom fade's "_Alpha" for a camera zoom and largest zoom.
    static float GrayAlpha(float zoom, float maxZoom);

    // Builds the layers on this object (NumberColoringHelper) and keeps them.
    void InitObject();
    void CreateHighLightedGrid();

    // Scene wiring, as the 2D scene builds it.
    void SetLayers(const NumberColoringObjects& objects);
    void SetHighlightedGridRenderer(MeshRenderer* renderer);
    void SetContent(GameObject* content);
    void SetCameraManager(CameraManager* cameraManager);
    void SetLoupeCamera(Camera* camera);
    void SetNumbersText(TextMesh* text);
    MeshRenderer* GetGrayRenderer() const { return m_grayRenderer.Get(); }
    MeshRenderer* GetGridRenderer() const { return m_gridRenderer.Get(); }
    MeshRenderer* GetHighlightedGridRenderer() const { return m_highlightedGridRenderer.Get(); }
    const std::shared_ptr<Material>& GetResMaterial() const { return m_resMaterial; }
    GameObject* GetContent() const { return m_content.Get(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetTotalNumbers() const { return m_totalNumbers; }
    // The stored count of a palette colour; -1 for a colour not in the palette.
    int GetColorCount(Color color) const;

protected:
    void Update() override;

private:
    Routine DeferredEnableCoroutine();
    // CheckColor without sound for every palette colour in order, in one pass over the texels.
    void RecountColours(std::span<const Color32> resPixels);
    std::shared_ptr<Texture2D> PictureTexture() const;
    std::shared_ptr<Texture2D> ResultTexture() const;
    // The palette position of a texel colour, or -1.
    int PaletteIndex(Color32 colour) const;
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // The fill of both lasso forms; the step collects the filled cells when given.
    void LassoFill(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x, int y,
                   Color32 colour, HistoryStep* step) const;
    void SetAspectScale();

    std::array<std::array<int, 7>, 7> m_bombMatrix{{{0, 0, 1, 1, 1, 0, 0},
                                                   {0, 1, 1, 1, 1, 1, 0},
                                                   {1, 1, 1, 1, 1, 1, 1},
                                                   {1, 1, 1, 1, 1, 1, 1},
                                                   {1, 1, 1, 1, 1, 1, 1},
                                                   {0, 1, 1, 1, 1, 1, 0},
                                                   {0, 0, 1, 1, 1, 0, 0}}};
    Handle<Camera> m_mainCamera;
    Handle<Camera> m_loupeCamera;
    Handle<CameraManager> m_cameraManager;
    Handle<MeshRenderer> m_grayRenderer;
    Handle<MeshRenderer> m_gridRenderer;
    Handle<MeshRenderer> m_highlightedGridRenderer;
    Handle<Transform> m_numbersContent;
    std::shared_ptr<Material> m_resMaterial;
    Handle<GameObject> m_content;
    Handle<TextMesh> m_numbersText;
    std::vector<Color> m_colors;
    ImageInfo m_imageInfo;
    int m_colorsToColor = 0;
    std::vector<Color32> m_pixels;
    int m_width = -1, m_height = -1;
    bool m_inited = false;
    bool m_isEmpty = true;
    // Borrowed from the work's save, which the session keeps for the whole scene.
    History* m_history = nullptr;
    bool m_completed = false;
    int m_totalNumbers = 0;
    // Cells left per palette position, and the position of each palette colour.
    std::vector<int> m_colorsCount;
    std::unordered_map<std::uint32_t, int> m_paletteIndex;

    ImageOpenType m_imageOpenType = ImageOpenType::New;
    bool m_awaitingSavedWork = false;
    SaveWorkHandler m_saveWork;
    // Keeps the save whose history the engine writes to, and a history of the
    // engine's own when no save could be made.
    std::shared_ptr<ISavedWorkData> m_historySave;
    std::unique_ptr<History> m_ownHistory;
    RoutineHandle m_baking;
    std::vector<Handle<GameObject>> m_tiles;
};
