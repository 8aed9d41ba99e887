/*
 * Holds what the 2D and 3D forms of a saved work share, and picks the form when a file is read.
 * The stored class name leads RecordCodec::Read to SavedWorkData or SavedWorkData3D, and the
 * caller gets either one behind the common pointer. WriteCommonFields and ReadCommonFields are a
 * pair: their calls name no field, so a change of order, type or presence flag in one must be made
 * in the other.
 */
#include "src/data/ISavedWorkData.h"

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/io/PngCodec.h"
#include "src/data/PictureLimits.h"
#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"

namespace {
constexpr std::size_t StepMinBytes = 4;   // its cell count
}

// For a loaded work both values are provisional: ReadCommonFields replaces them with what the
// record holds.
ISavedWorkData::ISavedWorkData() : m_id(Guid::NewGuidText()), m_uvRect(SerializableRect{0.0f, 0.0f, 1.0f, 1.0f}) {}

Rect ISavedWorkData::GetUvRect1() const
{
    if (!m_uvRect) return {0.0f, 0.0f, 1.0f, 1.0f};
    return m_uvRect->ToRect();
}

// The path comes from the save id, not from m_fileName.
std::string ISavedWorkData::GetFullFileName() const { return SavedWorksList::GetPathToSave(m_id); }

// Leaves the id, file name, filter, view rectangle and stored steps as they were.
void ISavedWorkData::Init(ImageInfo imageInfo, std::vector<std::uint8_t> preview, bool completed,
                          const std::optional<std::vector<HistoryStep>>&)
{
    m_imageInfo = std::move(imageInfo);
    m_preview = std::move(preview);
    m_completed = completed;
}

void ISavedWorkData::WriteCommonFields(RecordWriter& writer) const
{
    writer.WriteString(m_id);
    writer.WritePresence(m_imageInfo.has_value());
    if (m_imageInfo) m_imageInfo->WriteRecord(writer);
    writer.WriteString(m_fileName);
    writer.WriteBytes(m_preview);
    writer.WriteBool(m_completed);
    writer.WriteI32(m_filterId);
    writer.WritePresence(m_uvRect.has_value());
    if (m_uvRect) {
        writer.WriteFloat(m_uvRect->X);
        writer.WriteFloat(m_uvRect->Y);
        writer.WriteFloat(m_uvRect->Width);
        writer.WriteFloat(m_uvRect->Height);
    }
    // An absent history and an empty one stay distinct: the empty one has its flag set and a count
    // of 0.
    writer.WritePresence(m_history.has_value());
    if (m_history) {
        writer.WriteCount(m_history->size());
        for (const HistoryStep& step : *m_history) step.WriteRecord(writer);
    }
}

// Returns no result, so a failure shows only in the state of the reader. Optional fields are reset
// first, so that no earlier value survives when the record has none.
void ISavedWorkData::ReadCommonFields(RecordReader& reader)
{
    m_id = reader.ReadString();
    m_imageInfo.reset();
    if (reader.ReadPresence()) m_imageInfo = ImageInfo::ReadRecord(reader);
    m_fileName = reader.ReadString();
    m_preview = reader.ReadBytes();
    // A progress picture is its picture's size. One announcing more pixels than
    // any picture has is damage: it is dropped here, before anyone decodes it,
    // and the work opens from its history log.
    if (LooksLikePng(m_preview) && !PictureLimits::CheckedPngSize(m_preview, "the preview of work " + m_id)) {
        Log::Warning("data: work " + m_id + " is read without its progress picture");
        m_preview.clear();
    }
    m_completed = reader.ReadBool();
    m_filterId = reader.ReadI32();
    m_uvRect.reset();
    if (reader.ReadPresence()) {
        SerializableRect rect;
        rect.X = reader.ReadFloat();
        rect.Y = reader.ReadFloat();
        rect.Width = reader.ReadFloat();
        rect.Height = reader.ReadFloat();
        m_uvRect = rect;
    }
    m_history.reset();
    if (reader.ReadPresence()) {
        const std::size_t count = reader.ReadCount(StepMinBytes);
        m_history.emplace();
        m_history->reserve(count);
        for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
            std::optional<HistoryStep> step = HistoryStep::ReadRecord(reader);
            // ReadRecord gives nothing only when the reader has failed, so a missing step also
            // ends the loop and no gap arises in the middle.
            if (step) m_history->push_back(std::move(*step));
        }
    }
}

bool RecordCodec<ISavedWorkData>::Accepts(std::string_view storedClass)
{
    return storedClass == SavedWorkData::RecordClass || storedClass == SavedWorkData3D::RecordClass;
}

// Any name but the 3D one gets the 2D version, so this answer means something only for a class
// that Accepts has let through.
std::uint16_t RecordCodec<ISavedWorkData>::KnownVersion(std::string_view storedClass)
{
    return storedClass == SavedWorkData3D::RecordClass ? SavedWorkData3D::RecordVersion : SavedWorkData::RecordVersion;
}

std::uint16_t RecordCodec<ISavedWorkData>::VersionOf(const ISavedWorkData& work)
{
    return KnownVersion(work.RecordClassName());
}

RecordCodec<ISavedWorkData>::Loaded RecordCodec<ISavedWorkData>::Read(RecordReader& reader, std::string_view storedClass,
                                                                      std::uint16_t version)
{
    if (storedClass == SavedWorkData3D::RecordClass) {
        std::optional<SavedWorkData3D> work = SavedWorkData3D::ReadRecord(reader, version);
        if (!work) return nullptr;
        return std::make_shared<SavedWorkData3D>(std::move(*work));
    }
    std::optional<SavedWorkData> work = SavedWorkData::ReadRecord(reader, version);
    if (!work) return nullptr;
    return std::make_shared<SavedWorkData>(std::move(*work));
}
