/*
 * Turns the painted cells of a step into log text or record bytes, and reads the bytes back.
 * Writing and reading must agree: a count, then X and Y of each cell, in painting order.
 */
#include "src/data/HistoryStep.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

namespace {
constexpr std::size_t CellBytes = 4;
}

std::string HistoryStep::ToString() const
{
    std::string text;
    for (const ShortVector2& cell : Vectors) text += cell.ToString() + ";";
    return text;
}

void HistoryStep::WriteRecord(RecordWriter& writer) const
{
    writer.WriteCount(Vectors.size());
    for (const ShortVector2& cell : Vectors) {
        writer.WriteI16(cell.X);
        writer.WriteI16(cell.Y);
    }
}

std::optional<HistoryStep> HistoryStep::ReadRecord(RecordReader& reader)
{
    HistoryStep step;
    const std::size_t count = reader.ReadCount(CellBytes);
    step.Vectors.reserve(count);
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        const std::int16_t x = reader.ReadI16();
        const std::int16_t y = reader.ReadI16();
        step.Vectors.emplace_back(x, y);
    }
    // A failed read gives nothing, not the cells read so far.
    if (!reader.Ok()) return std::nullopt;
    return step;
}
