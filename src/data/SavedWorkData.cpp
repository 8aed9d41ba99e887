#include "src/data/SavedWorkData.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

#include <vector>

namespace {
std::shared_ptr<Texture2D> DecodePreview(const std::vector<std::uint8_t>& preview, const std::string& workId)
{
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    if (!preview.empty() && !texture->LoadImage(preview))
        Log::Warning("data: the preview of work " + workId + " does not decode; the work opens without its progress picture");
    return texture;
}
}  // namespace

void SavedWorkData::Apply(NumberColoring& /*numberColoring*/)
{
    const std::shared_ptr<Texture2D> progress = PrepareApply();
    // NumberColoring::ApplyResTexture takes the progress picture, the completed flag and the open history.
    (void)progress;
}

std::shared_ptr<Texture2D> SavedWorkData::PrepareApply()
{
    std::shared_ptr<Texture2D> texture = DecodePreview(GetPreview(), GetId());
    if (m_history) m_history->Close();
    m_history = std::make_unique<History>();
    m_history->Init(GetFullFileName() + ".his");
    if (GetHistory() && !GetHistory()->empty()) {
        // An older record carried its steps inside; from now on they live in the log only.
        std::vector<HistoryStep> steps = *GetHistory();
        m_history->AddSteps(std::move(steps));
        DropStoredHistory();
    } else if (m_history->Steps.empty()) {
        RebuildHistoryFromPreview();
    }
    return texture;
}

// Records from before histories were kept: every coloured preview pixel becomes a step.
void SavedWorkData::RebuildHistoryFromPreview()
{
    const std::shared_ptr<Texture2D> preview = DecodePreview(GetPreview(), GetId());
    const std::span<const Color32> pixels = preview->Texels();
    const int width = preview->width();
    std::vector<HistoryStep> steps;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color32 pixel = pixels[i];
        const bool isOpaqueWhite = pixel.r == 255 && pixel.g == 255 && pixel.b == 255 && pixel.a == 255;
        if (pixel.a <= 127 || isOpaqueWhite) continue;   // alpha above 0.5 only
        HistoryStep step;
        step.Add(ShortVector2(static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width)));
        steps.push_back(std::move(step));
    }
    if (steps.empty()) return;
    m_history->AddSteps(std::move(steps));
    m_history->Shuffle();   // the log keeps the pixel order
}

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
    if (!reader.Ok()) return std::nullopt;
    return work;
}
