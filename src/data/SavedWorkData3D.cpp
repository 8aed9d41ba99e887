/*
 * Stores a 3D work as the common fields, a flag count and one byte per flag, and reads them back
 * in that same order.
 */
#include "src/data/SavedWorkData3D.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

namespace {
// Lets ReadCount refuse a count above the bytes left, before reserve acts on it.
constexpr std::size_t FlagBytes = 1;
}

void SavedWorkData3D::Init(ImageInfo imageInfo, std::vector<std::uint8_t> preview, bool completed,
                           const std::optional<std::vector<HistoryStep>>& history, std::vector<bool> progress)
{
    ISavedWorkData::Init(std::move(imageInfo), std::move(preview), completed, history);
    Progress = std::move(progress);
}

void SavedWorkData3D::WriteRecord(RecordWriter& writer) const
{
    WriteCommonFields(writer);
    writer.WriteCount(Progress.size());
    for (bool coloured : Progress) writer.WriteBool(coloured);
}

std::optional<SavedWorkData3D> SavedWorkData3D::ReadRecord(RecordReader& reader, std::uint16_t)
{
    SavedWorkData3D work;
    work.ReadCommonFields(reader);
    const std::size_t count = reader.ReadCount(FlagBytes);
    work.Progress.reserve(count);
    // Stops at the first damaged flag, such as a byte of 2; the partly filled work is then
    // dropped.
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) work.Progress.push_back(reader.ReadBool());
    if (!reader.Ok()) return std::nullopt;
    return work;
}
