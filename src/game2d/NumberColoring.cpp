/*
 * Runs one colour-by-number picture, from its texels to its completion. Init copies the picture
 * into m_pixels, derives the palette and the counters, makes a blank result layer and starts two
 * routines: one bakes the number tiles over many frames, the other shows the content and recounts
 * the open cells. A tap goes through TryClickPixel to SetPixelColor, which writes the result
 * layer, records history, updates the counters and raises the events. The textures are read back
 * from the layers' materials, so SetLayers has to run before Init. A continued work takes no paint
 * and hands out nothing to save until ApplyResTexture has been called.
 */
#include "src/game2d/NumberColoring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "src/core/AppData.h"
#include "src/core/SystemExtends.h"
#include "src/daily/DailyGame.h"
#include "src/data/History.h"
#include "src/data/ISavedWorkData.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/NumberBlocks.h"
#include "src/game2d/NumberColoringHelper.h"
#include "src/game2d/TextMesh.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/VibroWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>

namespace {
// These two whites are background: they get no palette entry and no number.
constexpr Color32 OpaqueWhite{255, 255, 255, 255};
constexpr Color32 TransparentWhite{255, 255, 255, 0};
// A result texel counts as coloured from alpha 0.9 on (0.9 x 255 = 229.5).
constexpr std::uint8_t ColouredAlpha = 230;
// A wrong mark is the chosen colour at alpha 0.5.
constexpr std::uint8_t WrongMarkAlpha = 128;
// The bomb covers offsets -3 to 3 both ways, so m_bombMatrix is read with indices 0 to 6.
constexpr int BombReach = 3;
// At 50 texels a cell, one frame's strip is at most 1000 texels wide.
constexpr int ColumnsPerFrame = 20;

// Packs the four bytes without loss, so two colours share a key only if they are identical, alpha
// included. {1, 2, 3, 255} gives 0xFF030201.
constexpr std::uint32_t Key(Color32 c)
{
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b) << 16 |
           static_cast<std::uint32_t>(c.a) << 24;
}

// How a cell painted right looks: its colour, opaque. Translucent picture
// colours are painted opaque too, or their cells could never count as done.
constexpr Color32 Painted(Color32 c) { return {c.r, c.g, c.b, 255}; }

// A wrong mark, at alpha 128, lies below the limit, so its cell still counts as open.
bool IsColoured(Color32 result) { return result.a >= ColouredAlpha; }

std::string ColorText(Color c)
{
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}

// Rounds to the nearest million bytes: 1500000 reads as 2 MB.
std::string Megabytes(std::int64_t bytes) { return std::to_string((bytes + 500000) / 1000000) + " MB"; }

std::shared_ptr<Texture2D> MainTextureOf(const MeshRenderer* renderer)
{
    if (!renderer) return nullptr;
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    return material ? material->mainTexture().texture : nullptr;
}

// This is the shared material, so a value set on it shows on whatever else uses the same material.
std::shared_ptr<Material> MaterialOf(const MeshRenderer* renderer) { return renderer ? renderer->sharedMaterial() : nullptr; }

// Without the models the brush counts as Singular, which marks wrong cells wherever they are
// tapped.
ColorizationModeModel::BrushType CurrentBrushType()
{
    WorkbookModel* models = WorkbookModel::Instance();
    return models ? models->GetColorizationModeModel().GetCurrentSpaceType() : ColorizationModeModel::BrushType::Singular;
}

// Takes a member function of AudioManager and does nothing while there is no instance.
void PlaySound(void (AudioManager::*play)())
{
    if (AudioManager* audio = AudioManager::Instance()) (audio->*play)();
}

// What the number tiles' strips are painted from: each cell's number and the
// number blocks. A strip is painted when it is sent (on the GPU backend's
// loader thread where there is one), so nothing here changes once baking
// starts but the blocks built on first use, which the lock guards.
class StripCells {
public:
    // The numbers have to hold width times the picture's height entries, row by row, because
    // Number does not check its indices.
    StripCells(NumberBlocks blocks, std::vector<int> numbers, int width)
        : m_blocks(std::move(blocks)), m_numbers(std::move(numbers)), m_width(width)
    {
    }

    // Whether any of columns x rows cells from (x, y) has a number.
    bool AnyNumbered(int x, int y, int columns, int rows) const
    {
        // Reads just the constant numbers, so it needs no lock and can run while another strip is
        // being painted.
        for (int i = x; i < x + columns; ++i)
            for (int j = y; j < y + rows; ++j)
                if (Number(i, j) > 0) return true;
        return false;
    }

    // Every block of the strip is written, cleared ones included: the memory comes as it was left.
    void Paint(std::span<Color32> strip, int x, int y, int columns, int rows)
    {
        // The position and size are in cells while the strip is in texels. With 20 columns a row
        // has 1000 texels, so the cell at i = 2, j = 1 starts at 50 x 1000 + 100 = 50100.
        constexpr int Cell = NumberColoring::CELL_SIZE;
        const std::size_t stripWidth = static_cast<std::size_t>(columns) * Cell;
        // Held for the whole strip, since the span being copied may point into the block cache
        // that another call could be filling.
        std::lock_guard lock(m_painting);
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                // 0 stands for a clear cell and is not passed to Block, which would draw a border
                // for it.
                const int number = Number(x + i, y + j);
                // White and transparent white stay clear.
                const std::span<const Color32> block = number == 0 ? std::span<const Color32>(m_clear) : m_blocks.Block(number);
                for (int row = 0; row < Cell; ++row)
                    std::copy_n(block.data() + static_cast<std::size_t>(row) * Cell, Cell,
                                strip.data() + static_cast<std::size_t>(Cell * j + row) * stripWidth + static_cast<std::size_t>(Cell * i));
            }
    }

private:
    int Number(int x, int y) const { return m_numbers[static_cast<std::size_t>(x) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(y)]; }

    // Guards m_blocks, the one member that changes after construction.
    std::mutex m_painting;
    NumberBlocks m_blocks;
    const std::vector<int> m_numbers;   // per cell, 0 for a clear one
    const int m_width;
    // One cleared block shared by the clear cells, so Paint can overwrite their leftover memory
    // with the same copy loop.
    const std::vector<Color32> m_clear = std::vector<Color32>(std::size_t{NumberColoring::CELL_SIZE} * NumberColoring::CELL_SIZE, Color32{0, 0, 0, 0});
};

// One quad of a number tile in the engine's -1..1 space.
std::shared_ptr<Mesh> TileMesh(int x0, int y0, int tileWidth, int tileHeight, int canvasWidth, int canvasHeight)
{
    // Maps canvas texels 0..size to -1..1. On a canvas 2000 wide, a tile at 500 with width 1000
    // runs from -0.5 to 0.5, so the tiles line up without transforms of their own.
    const float w = static_cast<float>(canvasWidth), h = static_cast<float>(canvasHeight);
    const float left = -1.0f + 2.0f * static_cast<float>(x0) / w;
    const float right = -1.0f + 2.0f * static_cast<float>(x0 + tileWidth) / w;
    const float bottom = -1.0f + 2.0f * static_cast<float>(y0) / h;
    const float top = -1.0f + 2.0f * static_cast<float>(y0 + tileHeight) / h;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "numbers_tile";
    // The corners go bottom left, bottom right, top left, top right; the UVs below have to keep
    // that order.
    mesh->SetVertices({{left, bottom, 0.0f}, {right, bottom, 0.0f}, {left, top, 0.0f}, {right, top, 0.0f}});
    mesh->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    // Both triangles run clockwise with x to the right and y up; turning just one would make the
    // two halves face opposite ways.
    mesh->SetTriangles({0, 3, 1, 2, 3, 0});
    mesh->RecalculateBounds();
    return mesh;
}
}  // namespace

NumberColoring::NumberColoring() = default;
// Defined here, where History is a complete type, as deleting the one held by m_ownHistory
// requires.
NumberColoring::~NumberColoring() = default;

void NumberColoring::Init(const ImageInfo& imageInfo, ImageOpenType imageOpenType, std::shared_ptr<Texture2D> tex)
{
    // Returns before any member changes, so an earlier picture stays as it was.
    if (!tex) {
        Log::Error("colouring: no picture came for \"" + imageInfo.IdText() + "\"; nothing opens");
        return;
    }
    m_imageInfo = imageInfo;
    m_imageOpenType = imageOpenType;
    // A new picture is a new work: nothing of an earlier one may leak into it.
    m_completed = false;
    m_isEmpty = true;
    // m_history is a plain pointer into what the next two members keep alive, so it is cleared
    // before they let go.
    m_history = nullptr;
    m_historySave.reset();
    m_ownHistory.reset();
    const Vector2 cells{static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // Cells are squares of one colour: never blur them.
    tex->SetFilterMode(FilterMode::Point);
    // The gray layer's material is also where PictureTexture finds the picture later; without that
    // layer the recounts and the full texture are unavailable.
    if (std::shared_ptr<Material> gray = MaterialOf(m_grayRenderer.Get())) gray->SetMainTexture(tex);
    // The scale is the picture's size in cells, such as 40 by 30 for a 40 x 30 picture.
    if (std::shared_ptr<Material> grid = MaterialOf(m_gridRenderer.Get())) grid->SetMainTextureScale(cells);
    if (std::shared_ptr<Material> highlight = MaterialOf(m_highlightedGridRenderer.Get())) {
        highlight->SetTexture("_ImageTex", tex);
        highlight->SetMainTextureScale(cells);
    }

    m_width = tex->width();
    m_height = tex->height();
    // The reference for what is right in each cell, stored row by row: cell (x, y) is at x +
    // m_width * y. Painting does not change it.
    m_pixels = tex->GetPixels32();

    m_colors.clear();
    m_paletteIndex.clear();
    std::vector<Color32> palette;
    // Palette order is the order of first appearance in the texels, and a cell's number is its
    // palette index plus one. Colours that differ in alpha alone get separate numbers.
    std::unordered_set<std::uint32_t> seen;
    for (const Color32 texel : m_pixels)
        if (texel != OpaqueWhite && texel != TransparentWhite && seen.insert(Key(texel)).second) palette.push_back(texel);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Callers hand these colours back and they are looked up through ToColor32, so the
        // conversion there and back has to give the same bytes.
        m_colors.push_back(palette[i].ToColor());
        m_paletteIndex.emplace(Key(palette[i]), static_cast<int>(i));
    }

    auto result = std::make_shared<Texture2D>(m_width, m_height, TextureFormat::RGBA32, false);
    result->name = "result";
    result->SetFilterMode(FilterMode::Point);
    result->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<Color32> resultTexels(m_pixels.size(), TransparentWhite);
    // Opaque white cells start as finished and are left out of this count; the others start at
    // alpha 0, which IsColoured reads as open.
    m_colorsToColor = 0;
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        if (m_pixels[i] == OpaqueWhite)
            resultTexels[i] = OpaqueWhite;
        else
            ++m_colorsToColor;
    }
    result->SetPixels32(resultTexels);
    result->Apply();
    // The material is what holds the result layer from here on: ResultTexture reads it from there,
    // and ApplyResTexture swaps it there.
    if (m_resMaterial) m_resMaterial->SetMainTexture(result);
    else Log::Error("colouring: the result layer has no material; \"" + imageInfo.IdText() + "\" cannot be painted");

    m_inited = true;
    m_colorsCount.assign(m_colors.size(), 0);
    m_totalNumbers = 0;
    // Counts the open cells per palette colour; their sum, m_totalNumbers, has to stay equal to
    // the sum of m_colorsCount, because the work is complete when it reaches zero.
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const int index = PaletteIndex(m_pixels[i]);
        if (index >= 0 && !IsColoured(resultTexels[i])) ++m_colorsCount[static_cast<std::size_t>(index)];
    }
    for (const int count : m_colorsCount) m_totalNumbers += count;
    // For a continued work this blocks painting and saving, so the blank layer cannot replace the
    // stored progress before that has arrived.
    m_awaitingSavedWork = imageOpenType == ImageOpenType::Continued;

    // The tiles belong to the previous picture; the handles give null for objects that are already
    // gone.
    for (const Handle<GameObject>& tile : m_tiles)
        if (GameObject* object = tile.Get()) Object::Destroy(object);
    m_tiles.clear();
    // A bake still running for the earlier picture would go on adding its tiles to m_tiles, so it
    // ends before the new one starts.
    StopRoutine(m_baking);
    // The aspect scale is set by the bake's end action, which also runs when the bake gives up
    // early.
    m_baking = StartRoutine(GenerateNumbersCoroutine_new([this] { SetAspectScale(); }));
    StartRoutine(DeferredEnableCoroutine());

    // The highlight layer is switched to the current bulb mode, not simply shown.
    if (MeshRenderer* highlight = m_highlightedGridRenderer.Get()) highlight->GetGameObject().SetActive(AppData::GetBulbMode());
    // The layers show from the next frame on; what drawing them takes is made ready in this one.
    if (GameObject* content = m_content.Get(); content && !content->IsActiveSelf()) Renderer::PrepareToDraw(*content);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->ImageOpened(m_imageInfo, m_colorsToColor, static_cast<std::int32_t>(m_colors.size()), imageOpenType);
}

Routine NumberColoring::DeferredEnableCoroutine()
{
    // One frame passes before the layers show and another before the count.
    co_await WaitFrame();
    if (GameObject* content = m_content.Get()) content->SetActive(true);
    co_await WaitFrame();
    // By now a continued work has had its progress applied: count it in.
    const std::shared_ptr<Texture2D> result = ResultTexture();
    if (!result || !PictureTexture()) co_return;
    RecountColours(result->GetPixels32());
    // Reports the first colour once more without sound, so the listeners' last count event is for
    // the first palette entry.
    if (!m_colors.empty()) CheckColorLeft(m_colors.front(), false);
    if (DailyGame::IsDailyArt()) DailyGame::UpdateGUI(GetColorsNumber());
}

int NumberColoring::CheckColor(Color color, std::span<const Color32> resPixels, std::span<const Color32> rightPixels,
                               bool soundEnabled)
{
    // Works in two ways. With sound the stored count is taken as it is, since the caller has just
    // updated it; without sound the cells are counted again from the texels. Both then raise
    // OnCountLeft, and OnColorComplete when nothing is left.
    const int index = PaletteIndex(color.ToColor32());
    if (index < 0) {
        Log::Warning("colouring: " + ColorText(color) + " is not a colour of the picture; it has no cells to count");
        return 0;
    }
    int& stored = m_colorsCount[static_cast<std::size_t>(index)];
    if (!soundEnabled) {
        // Texels of different lengths cannot be compared cell by cell, so the stored count is kept
        // and still reported below.
        if (resPixels.size() != rightPixels.size()) {
            Log::Error("colouring: " + std::to_string(resPixels.size()) + " result texels for " +
                       std::to_string(rightPixels.size()) + " picture texels; the count of " + ColorText(color) +
                       " stays at " + std::to_string(stored));
        } else {
            const Color32 target = color.ToColor32();
            int count = 0;
            for (std::size_t i = 0; i < rightPixels.size(); ++i)
                if (rightPixels[i] == target && !IsColoured(resPixels[i])) ++count;
            // Moves the total by the difference: with 10 stored, 7 counted and a total of 50, the
            // total becomes 47.
            m_totalNumbers += count - stored;
            stored = count;
        }
    }
    // Copied before the listeners run, because stored refers into m_colorsCount and a listener may
    // change that.
    const int count = stored;
    SystemExtends::SafeInvoke(OnCountLeft, color, count);
    if (count > 0) return count;
    SystemExtends::SafeInvoke(OnColorComplete, color);
    if (soundEnabled) PlaySound(&AudioManager::PlayCompleteColor);
    return 0;
}

void NumberColoring::RecountColours(std::span<const Color32> resPixels)
{
    // A layer of another size leaves the counters as they are and raises no events.
    if (resPixels.size() != m_pixels.size()) return;
    // One pass for all colours; then each colour reports as CheckColor without sound would.
    std::vector<int> counts(m_colors.size(), 0);
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const int index = PaletteIndex(m_pixels[i]);
        if (index >= 0 && !IsColoured(resPixels[i])) ++counts[static_cast<std::size_t>(index)];
    }
    const std::vector<Color> colors = m_colors;   // listeners may run anything
    // The second bound covers a listener that has made m_colorsCount shorter in the meantime.
    for (std::size_t i = 0; i < colors.size() && i < m_colorsCount.size(); ++i) {
        // The total has to take the difference before the old count is overwritten on the next
        // line.
        m_totalNumbers += counts[i] - m_colorsCount[i];
        m_colorsCount[i] = counts[i];
        SystemExtends::SafeInvoke(OnCountLeft, colors[i], counts[i]);
        if (counts[i] <= 0) SystemExtends::SafeInvoke(OnColorComplete, colors[i]);
    }
}

// True while the colour has open cells. False also stands for a missing picture or result layer,
// and for a colour outside the palette.
bool NumberColoring::CheckColorLeft(Color color, bool soundEnabled)
{
    const std::shared_ptr<Texture2D> picture = PictureTexture();
    const std::shared_ptr<Texture2D> result = ResultTexture();
    if (!picture || !result) return false;
    return CheckColor(color, result->Texels(), m_pixels, soundEnabled) > 0;
}

int NumberColoring::GetColorsNumber() const
{
    // Counts by the result's alpha and not from m_colorsCount, so it does not depend on a recount
    // having run.
    const std::shared_ptr<Texture2D> result = ResultTexture();
    if (!result || !PictureTexture()) return 0;
    const std::span<const Color32> texels = result->Texels();
    return static_cast<int>(std::count_if(texels.begin(), texels.end(), [](Color32 t) { return !IsColoured(t); }));
}

void NumberColoring::ApplyResTexture(std::shared_ptr<Texture2D> tex, bool completed, History* history)
{
    // Cleared before the checks, so a work whose saved texture is missing or has the wrong size
    // can still be painted, on the layer Init made.
    m_awaitingSavedWork = false;
    // Taken even when the texture is refused below. The pointer is not owned here, so the caller
    // has to keep the history alive; null leaves the present one in place.
    if (history) m_history = history;
    if (!tex || tex->width() != m_width || tex->height() != m_height) {
        const std::string size = tex ? std::to_string(tex->width()) + " x " + std::to_string(tex->height()) : "no";
        Log::Error("colouring: the saved progress of \"" + m_imageInfo.IdText() + "\" is " + size + " texels for a picture of " +
                   std::to_string(m_width) + " x " + std::to_string(m_height) + " cells; the work opens without its progress");
        return;
    }
    tex->SetFilterMode(FilterMode::Point);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    // Replaces the whole result layer. The counters are not touched here; the recount in
    // DeferredEnableCoroutine brings them into line.
    if (m_resMaterial) m_resMaterial->SetMainTexture(tex);
    m_completed = completed;
}

// Gives the painted cells as a PNG, or nullopt when there is nothing fit to save: progress still
// awaited, no result layer, or a failed encoding.
std::optional<std::vector<std::uint8_t>> NumberColoring::GetRes() const
{
    if (m_awaitingSavedWork) {
        Log::Info("colouring: the saved work of \"" + m_imageInfo.IdText() + "\" is not applied yet; nothing is handed out to save");
        return std::nullopt;
    }
    const std::shared_ptr<Texture2D> result = ResultTexture();
    if (!result) return std::nullopt;
    // Works on a copy, so the wrong marks, at alpha 128, vanish from the saved image but stay on
    // the screen.
    std::vector<Color32> texels = result->GetPixels32();
    for (Color32& texel : texels)
        if (texel.a < 255) texel.a = 0;
    Texture2D preview(result->width(), result->height(), TextureFormat::RGBA32, false);
    preview.SetFilterMode(FilterMode::Point);
    preview.SetPixels32(texels);
    std::vector<std::uint8_t> png = preview.EncodeToPNG();
    if (png.empty()) return std::nullopt;
    return png;
}

// Hands out the texture the gray layer shows, not a copy, so a change made to it would show there.
std::shared_ptr<Texture2D> NumberColoring::GetFullTexture() const { return PictureTexture(); }

void NumberColoring::SaveImages() const
{
    const std::shared_ptr<Texture2D> picture = PictureTexture();
    const std::shared_ptr<Texture2D> result = ResultTexture();
    // Either image is skipped when its texture is missing.
    if (picture) Files::ReplaceAtomically("1.png", picture->EncodeToPNG());
    if (result) Files::ReplaceAtomically("2.png", result->EncodeToPNG());
}

void NumberColoring::TryClickPixel(Vector2 mousePosition)
{
    const Camera* camera = m_mainCamera.Get();
    if (!camera || !m_inited) return;
    const std::optional<RaycastHit> hit = Physics::RaycastFromCamera(*camera, mousePosition);
    // Only something with a MeshRenderer can be a picture quad; other colliders are ignored.
    if (!hit || !hit->gameObject || !hit->gameObject->GetComponent<MeshRenderer>()) return;
    // The hit in the quad's own -1..1 space; for the quad centred at the
    // origin this is the world point divided by the quad's scale.
    const Vector3 local = hit->gameObject->GetTransform().InverseTransformPoint(hit->point);
    // Maps -1..1 to cells: a hit at local x = 0 on a picture 40 cells wide gives 20.0. The
    // fraction is kept because SetPixelColor uses it to tell the middle of a cell from its rim.
    const Vector2 cell{(local.x + 1.0f) * 0.5f * static_cast<float>(m_width), (local.y + 1.0f) * 0.5f * static_cast<float>(m_height)};
    WorkbookModel* models = WorkbookModel::Instance();
    SetPixelColor(cell, models ? models->GetCurrentColorModel().GetColor() : Color::clear);
}

// A trial run of a tap that changes nothing: true if the chosen colour is right for the cell and
// the cell is not yet painted.
bool NumberColoring::CheckClickPixel(Vector2 mousePosition) const
{
    const Camera* camera = m_mainCamera.Get();
    const std::shared_ptr<Texture2D> result = ResultTexture();
    if (!camera || !m_inited || !result) return false;
    const std::optional<RaycastHit> hit = Physics::RaycastFromCamera(*camera, mousePosition);
    if (!hit || !hit->gameObject || !hit->gameObject->GetComponent<MeshRenderer>()) return false;
    const Vector3 local = hit->gameObject->GetTransform().InverseTransformPoint(hit->point);
    const float cellX = (local.x + 1.0f) * 0.5f * static_cast<float>(m_width);
    const float cellY = (local.y + 1.0f) * 0.5f * static_cast<float>(m_height);
    // Converting NaN or infinity to int is undefined, so such positions are dropped first.
    if (!std::isfinite(cellX) || !std::isfinite(cellY)) return false;
    // floor sends -0.3 to -1, which is outside; a plain cast would give 0 and hit the edge cell.
    const int x = static_cast<int>(std::floor(cellX)), y = static_cast<int>(std::floor(cellY));
    if (!IsInside(x, y)) return false;
    const Color32 picture = m_pixels[static_cast<std::size_t>(x + m_width * y)];
    WorkbookModel* models = WorkbookModel::Instance();
    const Color32 chosen = (models ? models->GetCurrentColorModel().GetColor() : Color::clear).ToColor32();
    // The comparison is with the painted form, because a translucent picture colour is stored
    // opaque in the result.
    return PaletteIndex(picture) >= 0 && result->GetPixel32(x, y) != Painted(picture) && chosen == picture;
}

// Paints one cell, or a whole area with a tool. The order is: reject what cannot be painted,
// record the history, write the tapped cell, let the tool spread, then report counts and
// completion. A wrong colour leaves a mark and stops there.
void NumberColoring::SetPixelColor(Vector2 pixelPos, Color color)
{
    const std::shared_ptr<Texture2D> result = ResultTexture();
    // Paint put on before the saved progress arrives would be lost when ApplyResTexture swaps the
    // layer.
    if (!m_inited || m_awaitingSavedWork || !result) return;
    if (!std::isfinite(pixelPos.x) || !std::isfinite(pixelPos.y)) return;
    const int x = static_cast<int>(std::floor(pixelPos.x));
    const int y = static_cast<int>(std::floor(pixelPos.y));
    if (!IsInside(x, y)) return;
    const std::size_t cellIndex = static_cast<std::size_t>(x) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(y);

    const Color32 picture = m_pixels[cellIndex];
    WorkbookModel* models = WorkbookModel::Instance();
    const bool lasso = models && models->GetSpecBoostersModel().GetLassoMode();
    const bool bomb = models && models->GetSpecBoostersModel().GetBombMode();
    if (lasso || bomb) color = picture.ToColor();   // a tool always paints the right colour

    const int paletteIndex = PaletteIndex(picture);
    const Color32 current = result->GetPixel32(x, y);
    if (paletteIndex < 0 || current == Painted(picture)) return;   // background, or painted already

    const ColorizationModeModel::BrushType brushType = CurrentBrushType();
    const Color32 chosen = color.ToColor32();
    // Compares exact bytes, alpha included, so close shades are different colours. With a tool
    // active this is true, since color was just taken from the picture.
    const bool right = chosen == picture;
    Color32 written = Painted(picture);
    // Recorded before the texel is written, because a first step may make the saved work out of
    // the layer as it stands.
    if (right) {
        HistoryStep step;
        step.Add(ShortVector2(x, y));
        AddHistoryStep(std::move(step));
    } else {
        // The fractions lie in 0..1 within the cell: a stroke at x = 12.1 has 0.1 and is ignored,
        // one at 12.5 can leave a mark. Single taps skip this test.
        if (brushType == ColorizationModeModel::BrushType::Plural) {
            // A brush stroke only marks a wrong cell it crosses near the middle.
            const float fx = pixelPos.x - static_cast<float>(x), fy = pixelPos.y - static_cast<float>(y);
            if (fx < 0.25f || fx > 0.75f || fy < 0.25f || fy > 0.75f) return;
        }
        // Alpha is left out of the comparison because the mark is stored at its own alpha; another
        // wrong colour replaces the mark.
        if (current.r == chosen.r && current.g == chosen.g && current.b == chosen.b) return;   // marked so already
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ElementColored(brushType, false);
        written = {chosen.r, chosen.g, chosen.b, WrongMarkAlpha};
    }
    // Written and applied before the tools run, as they start from a copy of this layer.
    result->SetPixel32(x, y, written);
    result->Apply();

    // The counters stay as they are: the cell was open before and is still open with its mark.
    if (!right) {
        VibroWrapper::PlayVibroWrong();
        DailyGame::IncresetError();
        return;
    }
    VibroWrapper::PlayVibroRight();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ElementColored(brushType, true);

    std::vector<Color32> coloredPixels;
    // The picture's colour has a palette entry here, since background cells returned earlier.
    int& colourCount = m_colorsCount[static_cast<std::size_t>(paletteIndex)];
    if (lasso) {
        coloredPixels = result->GetPixels32();
        // The result includes the tapped cell, which LassoFill records as its start, so
        // subtracting filled alone keeps the counters right: a fill of 12 cells takes off 12, not
        // 13.
        const int filled = CheckLassoNeighbours(m_pixels, coloredPixels, x, y, color);
        result->SetPixels32(coloredPixels);
        result->Apply();
        if (models) models->GetSpecBoostersModel().SpendLasso();
        PlaySound(&AudioManager::PlayWand);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LassoUsed(filled);
        colourCount -= filled;
        m_totalNumbers -= filled;
    } else if (bomb) {
        coloredPixels = result->GetPixels32();
        // A bomb can finish cells of several colours, so the counters are rebuilt from the texels
        // below instead of being lowered by one number.
        CheckBombNeighbours(m_pixels, coloredPixels, x, y, color);
        result->SetPixels32(coloredPixels);
        result->Apply();
        if (models) models->GetSpecBoostersModel().SpendBomb();
        PlaySound(&AudioManager::PlayBomb);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BombUsed(1);
        RecountColours(coloredPixels);
    } else {
        --colourCount;
        --m_totalNumbers;
    }

    // With sound on, CheckColor uses the stored count, so the counters have to be up to date by
    // now; the texels passed do not affect the result.
    if (coloredPixels.empty())
        CheckColor(color, result->Texels(), m_pixels, true);
    else
        CheckColor(color, coloredPixels, m_pixels, true);
    // Raised once for each right tap, however many cells a tool has filled.
    SystemExtends::SafeInvoke(OnPaintedPixel, color);
    if (m_totalNumbers == 0) {
        // Set before OnComplete, so listeners already find the work completed.
        m_completed = true;
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->ImageDone(m_imageInfo, m_colorsToColor, static_cast<std::int32_t>(m_colors.size()));
        SystemExtends::SafeInvoke(OnComplete);
        PlaySound(&AudioManager::PlayVictory);
    }
}

// Appends a step to the current history and finds or makes one first if there is none: the saved
// work's, or failing that one held in m_ownHistory.
void NumberColoring::AddHistoryStep(HistoryStep historyStep)
{
    if (!m_history) {
        // The first step of a new work: saving creates the work (from the layer
        // as it is before this cell) and opens its history file.
        std::shared_ptr<ISavedWorkData> save = m_saveWork ? m_saveWork(true) : nullptr;
        if (save) {
            // InitHistory comes before the pointer is fetched. The save is then kept in
            // m_historySave, because m_history points into it.
            save->InitHistory();
            m_history = save->GetHistory2();
            if (m_history) m_historySave = std::move(save);
        }
        // Reached without a save callback, when saving gives nothing, or when the save has no
        // history; undrawn steps would otherwise have nowhere to go.
        if (!m_history) {
            Log::Warning("colouring: no saved work holds the history of \"" + m_imageInfo.IdText() +
                         "\"; its steps are kept in memory only");
            m_ownHistory = std::make_unique<History>();
            m_history = m_ownHistory.get();
        }
    }
    m_history->AddStep(std::move(historyStep));
}

// Spreads from (x, y) over side-by-side cells of the same colour, one ring at a time, and records
// the filled cells in step if one is given.
void NumberColoring::LassoFill(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x, int y,
                               Color32 colour, HistoryStep* step) const
{
    // Every index below is worked out from m_width, so both buffers have to match the picture's
    // size.
    if (!IsInside(x, y) || rightPixels.size() != m_pixels.size() || coloredPixels.size() != m_pixels.size()) return;
    // Colours are told apart by their exact bytes: no two picture colours share a key.
    const Color32 painted = Painted(colour);
    auto indexOf = [this](int cx, int cy) { return static_cast<std::size_t>(cx) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(cy); };
    constexpr int Neighbours[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};   // up, down, left, right

    // current holds the ring being filled and next the one after it. A cell can be queued twice
    // when two neighbours reach it.
    std::vector<std::pair<int, int>> current{{x, y}}, next;
    // Lets the start through the painted test once, since SetPixelColor has already painted it;
    // without this the fill would end at once.
    bool first = true;
    while (!current.empty()) {
        next.clear();
        while (!current.empty()) {
            const auto [cx, cy] = current.back();
            current.pop_back();
            const std::size_t i = indexOf(cx, cy);
            // The tapped cell is painted already; every later visit of a painted cell is a duplicate.
            if (coloredPixels[i] == painted && !first) continue;
            coloredPixels[i] = painted;
            if (step) step->Add(ShortVector2(cx, cy));
            first = false;
            for (const auto& offset : Neighbours) {
                const int nx = cx + offset[0], ny = cy + offset[1];
                if (!IsInside(nx, ny)) continue;
                const std::size_t j = indexOf(nx, ny);
                // Cells already painted are not entered, so they stop the fill: in a row of three
                // equal cells with the middle one painted, a tap on the left does not reach the
                // right. Wrong marks are open and get overwritten.
                if (coloredPixels[j] != painted && rightPixels[j] == colour) next.emplace_back(nx, ny);
            }
        }
        // Swapping hands over the new ring and lets both vectors keep their storage.
        std::swap(current, next);
    }
}

int NumberColoring::CheckLassoNeighbours(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x,
                                         int y, Color color)
{
    // The whole fill becomes a single history step, and its length is the number of cells filled.
    HistoryStep step;
    LassoFill(rightPixels, coloredPixels, x, y, color.ToColor32(), &step);
    const int filled = static_cast<int>(step.Vectors.size());
    if (filled > 0) AddHistoryStep(std::move(step));
    return filled;
}

void NumberColoring::CheckLassoNeighbours1(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x,
                                           int y, Color color)
{
    // The same fill without history and without a count; an exception ends it and is logged
    // instead of reaching the caller.
    try {
        LassoFill(rightPixels, coloredPixels, x, y, color.ToColor32(), nullptr);
    } catch (const std::exception& e) {
        Log::Exception(std::string("colouring: the fill at ") + std::to_string(x) + ":" + std::to_string(y) +
                       " failed (" + e.what() + "); the cells filled so far stay");
    }
}

void NumberColoring::CheckBombNeighbours(std::span<const Color32> rightPixels, std::vector<Color32>& coloredPixels, int x,
                                         int y, Color /*color*/)
{
    // Returns without a history step when either buffer does not match the picture.
    if (rightPixels.size() != m_pixels.size() || coloredPixels.size() != m_pixels.size()) return;
    HistoryStep step;
    for (int i = -BombReach; i <= BombReach; ++i) {
        for (int j = -BombReach; j <= BombReach; ++j) {
            const int cx = x + i, cy = y + j;
            // The first matrix index is the x offset and the second the y offset: i = -3, j = 0
            // reads [0][3]. Cells beyond the picture's edge are skipped.
            if (!IsInside(cx, cy) || m_bombMatrix[static_cast<std::size_t>(i + BombReach)][static_cast<std::size_t>(j + BombReach)] != 1)
                continue;
            const std::size_t k = static_cast<std::size_t>(cx) + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(cy);
            const Color32 right = rightPixels[k];
            // Palette cells become opaque, while background keeps its own texel, so transparent
            // white does not turn solid.
            coloredPixels[k] = PaletteIndex(right) >= 0 ? Painted(right) : right;
            // Records each cell the matrix covers, including background and cells painted before.
            step.Add(ShortVector2(cx, cy));
        }
    }
    AddHistoryStep(std::move(step));
}

bool NumberColoring::IsEmpty()
{
    // Once a step has been seen the answer stays false until Init resets it, even if the history
    // is emptied later.
    if (!m_isEmpty) return false;
    if (m_history && !m_history->Steps.empty()) m_isEmpty = false;
    return m_isEmpty;
}

void NumberColoring::CheatComplete()
{
    const std::shared_ptr<Texture2D> picture = PictureTexture();
    if (!picture || !m_resMaterial) return;
    // A copy, so painting on afterwards can never write into the picture itself.
    auto result = std::make_shared<Texture2D>(m_width, m_height, TextureFormat::RGBA32, false);
    result->SetFilterMode(FilterMode::Point);
    result->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<Color32> texels = m_pixels;
    // Gives palette cells the same opaque form as painting does, so they pass as coloured;
    // background stays as it is.
    for (Color32& texel : texels)
        if (PaletteIndex(texel) >= 0) texel = Painted(texel);
    result->SetPixels32(texels);
    result->Apply();
    m_resMaterial->SetMainTexture(result);
    m_completed = true;
    // Raises the same event as a painted finish, but without the victory sound or the analytics
    // call.
    SystemExtends::SafeInvoke(OnComplete);
}

void NumberColoring::SetColor(Color color)
{
    Log::Info("set highlight color: " + ColorText(color));
    // Without a highlight layer the colour is logged and nothing else happens.
    if (std::shared_ptr<Material> highlight = MaterialOf(m_highlightedGridRenderer.Get())) highlight->SetColor("_CurrentColor", color);
}

// Bakes the numbers into textures a strip per frame, and gives each finished tile a quad of its
// own. endAction runs at the end and on both early exits, so the caller's follow-up does not
// depend on numbers being shown.
Routine NumberColoring::GenerateNumbersCoroutine_new(std::function<void()> endAction)
{
    const int w = m_width, h = m_height;
    // Four bytes for each texel, in 64 bits because the product outgrows an int: 100 x 100 cells
    // take 100000000 bytes, and 1000 x 1000 a hundred times that.
    const std::int64_t tileBytes = std::int64_t{w} * CELL_SIZE * std::int64_t{h} * CELL_SIZE * 4;
    if (w <= 0 || h <= 0 || m_pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        if (endAction) endAction();
        co_return;
    }
    if (tileBytes > MaxNumberTileBytes) {
        Log::Warning("colouring: \"" + m_imageInfo.IdText() + "\" has " + std::to_string(w) + " x " + std::to_string(h) +
                     " cells, whose number tiles would take " + Megabytes(tileBytes) + " (at most " +
                     Megabytes(MaxNumberTileBytes) + "); it opens without numbers");
        if (endAction) endAction();
        co_return;
    }

    std::vector<int> numbers(m_pixels.size());
    // Background has palette index -1 and so becomes 0, the clear cell of StripCells; the first
    // colour becomes 1.
    for (std::size_t i = 0; i < m_pixels.size(); ++i) numbers[i] = PaletteIndex(m_pixels[i]) + 1;
    // Shared, because the paint callbacks may run after this routine has moved on or been stopped.
    const auto cells = std::make_shared<StripCells>(NumberBlocks::Load(borderColor.ToColor32(), borderWidth), std::move(numbers), w);
    const int canvasWidth = w * CELL_SIZE, canvasHeight = h * CELL_SIZE;
    // Each tile's texture goes to the GPU a tile ahead of its columns, still
    // taking its waited frame in turn below: the GPU side makes its storage
    // (elsewhere than in the frame, where the backend can) while the tile
    // before is baked, so the columns seldom wait for it. Nothing reads a
    // number tile back: it lives on the GPU alone, and each frame's columns go
    // as one strip, painted when it is sent, instead of the whole tile at the end.
    struct Tile {
        int x0, y0, width, height;
        std::shared_ptr<Texture2D> texture;
    };
    std::vector<Tile> tiles;
    for (int x0 = 0; x0 < canvasWidth; x0 += TilePixels)
        for (int y0 = 0; y0 < canvasHeight; y0 += TilePixels) {
            // The last tile of a row or column is cut to what is left of the canvas. Cell
            // positions come from whole division by CELL_SIZE below, so TilePixels has to be a
            // multiple of it.
            const int tileWidth = std::min(TilePixels, canvasWidth - x0);
            const int tileHeight = std::min(TilePixels, canvasHeight - y0);
            // New texels are transparent black already: the clear fill costs nothing more.
            auto tile = std::make_shared<Texture2D>(tileWidth, tileHeight, TextureFormat::RGBA32, false);
            tile->name = "numbers_" + std::to_string(tiles.size());
            // Bilinear inside the tile, but no sampling across its edges into the opposite side.
            tile->SetWrapMode(TextureWrapMode::Clamp);
            tile->MakeNoLongerReadable();
            tiles.push_back({x0, y0, tileWidth, tileHeight, std::move(tile)});
        }
    // There is at least one tile, since both dimensions were checked above.
    tiles.front().texture->Apply();

    for (std::size_t tileIndex = 0; tileIndex < tiles.size(); ++tileIndex) {
        const Tile& placed = tiles[tileIndex];
        const int x0 = placed.x0, y0 = placed.y0, tileWidth = placed.width, tileHeight = placed.height;
        const std::shared_ptr<Texture2D>& tile = placed.texture;
        if (tileIndex + 1 < tiles.size()) tiles[tileIndex + 1].texture->Apply();
        co_await WaitFrame();

        const int columns = tileWidth / CELL_SIZE, rows = tileHeight / CELL_SIZE;
        // A tile of 45 columns takes three frames, with 20, 20 and 5 columns. A strip without
        // numbers still uses up its frame.
        for (int first = 0; first < columns; first += ColumnsPerFrame) {
            co_await WaitFrame();
            const int stripColumns = std::min(ColumnsPerFrame, columns - first);
            const int stripWidth = stripColumns * CELL_SIZE;
            // The tile's corner is in texels; division turns it into cells, and first moves on
            // within the tile.
            const int cellX = x0 / CELL_SIZE + first, cellY = y0 / CELL_SIZE;
            if (!cells->AnyNumbered(cellX, cellY, stripColumns, rows)) continue;   // the fresh storage is clear already
            // Painted when it is sent, so no strip holds memory while the tile's storage is on its way.
            tile->PaintPixels32(CELL_SIZE * first, 0, stripWidth, tileHeight, [cells, cellX, cellY, stripColumns, rows](std::span<Color32> strip) {
                // The captures are copies, so the callback does not depend on the loop variables
                // still being there.
                cells->Paint(strip, cellX, cellY, stripColumns, rows);
            });
            tile->Apply();
        }

        Transform* numbersTemplate = m_numbersContent.Get();
        GameObject* tileObject = GameObject::Create("numbers_tile");
        Transform& tileTransform = tileObject->GetTransform();
        if (numbersTemplate) {
            // Each tile gets the same placement as the numbers layer, because its position on the
            // canvas is already in the mesh vertices.
            tileTransform.SetParent(numbersTemplate->GetParent(), false);
            tileTransform.SetLocalPosition(numbersTemplate->GetLocalPosition());
            tileTransform.SetLocalRotation(numbersTemplate->GetLocalRotation());
            tileTransform.SetLocalScale(numbersTemplate->GetLocalScale());
            tileObject->SetLayer(numbersTemplate->GetGameObject().GetLayer());
        } else {
            // Without that layer the tiles hang under this object, moved by -0.5 in z.
            tileTransform.SetParent(&GetTransform(), false);
            tileTransform.SetLocalPosition({0.0f, 0.0f, -0.5f});
        }
        auto* renderer = tileObject->AddComponent<MeshRenderer>();
        renderer->SetMesh(TileMesh(x0, y0, tileWidth, tileHeight, canvasWidth, canvasHeight));
        // Each tile needs its own material, since the texture is set on the material.
        auto material = std::make_shared<Material>(Shader::Find("Custom/AlphaBaseShader"));
        material->SetMainTexture(tile);
        renderer->SetSharedMaterial(std::move(material));
        // Remembered so that the next Init can destroy it; the tile appears now, while later ones
        // are still being baked.
        m_tiles.emplace_back(tileObject);
    }
    Texture2D::DropSpareTexels();
    if (endAction) endAction();
}

std::vector<GameObject*> NumberColoring::GetNumberTiles() const
{
    std::vector<GameObject*> tiles;
    // Tiles destroyed elsewhere are left out, and during a bake just the finished ones are listed.
    for (const Handle<GameObject>& tile : m_tiles)
        if (GameObject* object = tile.Get()) tiles.push_back(object);
    return tiles;
}

float NumberColoring::GrayAlpha(float zoom, float maxZoom)
{
    // Written as a negated comparison so that NaN also ends up here, with the gray layer fully
    // visible.
    if (!(maxZoom > 0.0f)) return 1.0f;
    // The gray picture fades as the camera zooms in. With maxZoom 10 the fade starts at zoom 1.9
    // and ends at 5.9; at 3.9 the alpha is 0.5.
    return 1.0f - std::clamp((zoom - 0.1f * (maxZoom - 1.0f) - 1.0f) / (0.4f * maxZoom), 0.0f, 1.0f);
}

void NumberColoring::Update()
{
    if (!m_inited) return;
    const CameraManager* cameras = m_cameraManager.Get();
    const std::shared_ptr<Material> gray = MaterialOf(m_grayRenderer.Get());
    if (!cameras || !gray) return;
    // Set again on each update, so the fade follows the zoom without any event from the camera
    // manager.
    gray->SetFloat("_Alpha", GrayAlpha(cameras->GetZoom(), cameras->GetMaxZoom()));
}

void NumberColoring::SetAspectScale()
{
    if (m_width <= 0 || m_height <= 0) return;
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // The longer side keeps scale 1 and the shorter one shrinks, which makes the cells square: 40
    // x 30 gives y = 0.75 and 30 x 40 gives x = 0.75.
    if (m_width > m_height) GetTransform().SetLocalScale({1.0f, h / w, 1.0f});
    if (m_height > m_width) GetTransform().SetLocalScale({w / h, 1.0f, 1.0f});
}

void NumberColoring::InitObject()
{
    // The helper supplies the layer objects and SetLayers takes them in; the highlight grid comes
    // separately from CreateHighLightedGrid.
    SetLayers(NumberColoringHelper::InitObject(GetGameObject()));
}

void NumberColoring::CreateHighLightedGrid()
{
    SetHighlightedGridRenderer(NumberColoringHelper::CreateHighLightedGrid(GetGameObject()));
}

void NumberColoring::SetLayers(const NumberColoringObjects& objects)
{
    // Init reads these to place the textures, so layers set after it would not have the current
    // picture.
    m_gridRenderer = objects.gridRenderer;
    m_grayRenderer = objects.grayRenderer;
    m_numbersContent = objects.numbersContent;
    m_resMaterial = objects.resMaterial;
    m_mainCamera = objects.mainCamera;
    m_cameraManager = objects.cameraManager;
}

void NumberColoring::SetHighlightedGridRenderer(MeshRenderer* renderer) { m_highlightedGridRenderer = renderer; }

// DeferredEnableCoroutine switches this object on one frame after Init.
void NumberColoring::SetContent(GameObject* content) { m_content = content; }

void NumberColoring::SetCameraManager(CameraManager* cameraManager) { m_cameraManager = cameraManager; }

void NumberColoring::SetLoupeCamera(Camera* camera) { m_loupeCamera = camera; }

void NumberColoring::SetNumbersText(TextMesh* text) { m_numbersText = text; }

int NumberColoring::GetColorCount(Color color) const
{
    // -1 means the colour is not in the picture, while 0 means its cells are done.
    const int index = PaletteIndex(color.ToColor32());
    return index < 0 ? -1 : m_colorsCount[static_cast<std::size_t>(index)];
}

std::shared_ptr<Texture2D> NumberColoring::PictureTexture() const { return MainTextureOf(m_grayRenderer.Get()); }

std::shared_ptr<Texture2D> NumberColoring::ResultTexture() const
{
    // Null until Init or ApplyResTexture has put a texture on the material, so callers check
    // before painting or counting.
    return m_resMaterial ? m_resMaterial->mainTexture().texture : nullptr;
}

int NumberColoring::PaletteIndex(Color32 colour) const
{
    // Background whites were never entered by Init, so -1 covers them as well as foreign colours.
    const auto found = m_paletteIndex.find(Key(colour));
    return found == m_paletteIndex.end() ? -1 : found->second;
}
