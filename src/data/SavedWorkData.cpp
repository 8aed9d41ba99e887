/*
 * Reopens a saved work and brings its progress picture in line with its history log. Apply takes
 * the full picture from the engine, decodes the preview against it, opens the log and fills it if
 * needed, then paints in the logged cells and hands the result to the engine. The log must be
 * filled before the painting step, which reads its steps. This object keeps owning the log; the
 * engine gets a plain pointer to it.
 */
#include "src/data/SavedWorkData.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "src/data/IColoringEngine.h"
#include "src/data/PictureLimits.h"
#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

#include <vector>

namespace {
// The two whites differ only in alpha; a picture cell of either is not one to be painted.
constexpr Color32 OpaqueWhite{255, 255, 255, 255};
constexpr Color32 TransparentWhite{255, 255, 255, 0};

bool IsPaletteCell(Color32 picture) { return picture != OpaqueWhite && picture != TransparentWhite; }

// A cell painted right: its picture colour, opaque.
constexpr Color32 Painted(Color32 c) { return {c.r, c.g, c.b, 255}; }

std::string SizeText(std::uint64_t width, std::uint64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

// The preview as a point-filtered texture, when it is a PNG of the picture's own
// size; nothing is decoded from one of another size, which cannot be this work's.
std::shared_ptr<Texture2D> DecodePreview(const std::vector<std::uint8_t>& preview, const Texture2D& picture, const std::string& workId)
{
    // A work without a preview is no error, so nothing is logged.
    if (preview.empty()) return nullptr;
    const std::optional<PngSize> size = PictureLimits::CheckedPngSize(preview, "the preview of work " + workId);
    if (!size) return nullptr;
    if (size->width != static_cast<std::uint32_t>(picture.width()) || size->height != static_cast<std::uint32_t>(picture.height())) {
        Log::Error("data: the preview of work " + workId + " is " + SizeText(size->width, size->height) + " pixels for a picture of " +
                   SizeText(picture.width(), picture.height()) + " cells; the work opens without its progress picture");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    if (!texture->LoadImage(preview)) {
        Log::Warning("data: the preview of work " + workId + " does not decode; the work opens without its progress picture");
        return nullptr;
    }
    return texture;
}

// The progress of a work with no usable preview: white where the picture is white, else clear.
std::shared_ptr<Texture2D> BlankProgress(const Texture2D& picture)
{
    auto texture = std::make_shared<Texture2D>(picture.width(), picture.height(), TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    // Cells start clear, and only opaque white ones are filled; a transparent white picture cell
    // stays clear.
    std::vector<Color32> texels(picture.Texels().size(), TransparentWhite);
    for (std::size_t i = 0; i < texels.size(); ++i)
        if (picture.Texels()[i] == OpaqueWhite) texels[i] = OpaqueWhite;
    texture->SetPixels32(texels);
    texture->Apply();
    return texture;
}
}  // namespace

void SavedWorkData::Apply(IColoringEngine& numberColoring)
{
    const std::shared_ptr<Texture2D> picture = numberColoring.GetFullTexture();
    std::shared_ptr<Texture2D> progress = picture ? DecodePreview(GetPreview(), *picture, GetId()) : nullptr;

    // The log may already be open from InitHistory or an earlier Apply; it is closed before the
    // same path is opened again.
    if (m_history) m_history->Close();
    m_history = std::make_unique<History>();
    m_history->Init(GetFullFileName() + ".his");
    if (GetHistory() && !GetHistory()->empty()) {
        // An older record carried its steps inside; from now on they live in the log only.
        std::vector<HistoryStep> steps = *GetHistory();
        m_history->AddSteps(std::move(steps));
        // Runs after the steps were copied out and handed to the log, so they are not lost.
        DropStoredHistory();
    } else if (m_history->Steps.empty() && progress) {
        // Reached only when neither the record nor the log holds steps, so cells already logged
        // are not added a second time.
        RebuildHistoryFromPreview(*progress);
    }

    bool completed = IsCompleted();
    // Without a picture, progress stays null and the stored completed flag is passed on as it is.
    if (picture) {
        if (!progress) progress = BlankProgress(*picture);
        // The flag is only raised here: a work stored as completed stays so whatever the cells
        // show.
        if (BringUpToHistory(*progress, *picture)) completed = true;
    }
    numberColoring.ApplyResTexture(std::move(progress), completed, m_history.get());
}

// Records from before histories were kept: every coloured preview pixel becomes a step.
void SavedWorkData::RebuildHistoryFromPreview(const Texture2D& preview)
{
    const std::span<const Color32> pixels = preview.Texels();
    const int width = preview.width();
    std::vector<HistoryStep> steps;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color32 pixel = pixels[i];
        if (pixel.a <= 127 || pixel == OpaqueWhite) continue;   // alpha above 0.5 only
        HistoryStep step;
        // Pixels run row by row: at width 10, index 23 gives X = 23 % 10 = 3 and Y = 23 / 10 = 2.
        step.Add(ShortVector2(static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width)));
        steps.push_back(std::move(step));
    }
    // With no coloured pixel the log is left untouched.
    if (steps.empty()) return;
    m_history->AddSteps(std::move(steps));
    m_history->Shuffle();   // the log keeps the pixel order
}

// False also means that nothing was missing, even if the picture is already full; the caller then
// relies on the stored flag. Progress must have the picture's size, which both DecodePreview and
// BlankProgress ensure.
bool SavedWorkData::BringUpToHistory(Texture2D& progress, const Texture2D& picture) const
{
    const int width = picture.width(), height = picture.height();
    const std::span<const Color32> right = picture.Texels();
    std::size_t paintedIn = 0;
    for (const HistoryStep& step : m_history->Steps)
        for (const ShortVector2 cell : step.Vectors) {
            // Without this check such a cell would index outside the picture's texels or land in
            // another row.
            if (cell.X < 0 || cell.Y < 0 || cell.X >= width || cell.Y >= height) continue;   // no cell of this picture
            const Color32 colour = right[static_cast<std::size_t>(cell.X) + static_cast<std::size_t>(width) * static_cast<std::size_t>(cell.Y)];
            // A cell already in its right colour is skipped, so one logged twice is painted and
            // counted once.
            if (!IsPaletteCell(colour) || progress.GetPixel32(cell.X, cell.Y) == Painted(colour)) continue;
            progress.SetPixel32(cell.X, cell.Y, Painted(colour));
            ++paintedIn;
        }
    if (paintedIn == 0) return false;
    progress.Apply();
    Log::Warning("data: work " + GetId() + " was saved before its last " + std::to_string(paintedIn) +
                 " logged cells (the game did not get to save them); they are painted in from its history log");
    const std::span<const Color32> texels = progress.Texels();
    // One palette cell that is not its exact opaque colour leaves the picture unfinished; white
    // cells do not matter.
    for (std::size_t i = 0; i < right.size(); ++i)
        if (IsPaletteCell(right[i]) && texels[i] != Painted(right[i])) return false;
    return true;
}

// Does nothing when a log is open: replacing it would destroy the History whose pointer Apply gave
// the engine, along with any shuffled order in memory.
void SavedWorkData::InitHistory()
{
    if (m_history) return;
    m_history = std::make_unique<History>();
    m_history->Init(GetFullFileName() + ".his");
}

void SavedWorkData::WriteRecord(RecordWriter& writer) const { WriteCommonFields(writer); }

std::optional<SavedWorkData> SavedWorkData::ReadRecord(RecordReader& reader, std::uint16_t)
{
    SavedWorkData work;
    work.ReadCommonFields(reader);
    // One check is enough, since the first failure sticks. The log is not opened here; m_history
    // stays null until Apply or InitHistory.
    if (!reader.Ok()) return std::nullopt;
    return work;
}
