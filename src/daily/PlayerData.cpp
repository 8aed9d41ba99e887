/*
 * Turns the progress arrays into a binary record and back. WriteRecord and ReadRecord go through
 * the arrays in the same fixed order, each written as a count followed by its values. No names are
 * written between them, so a change to the order or width in one method must be made in the other.
 */
#include "src/daily/PlayerData.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

#include <cstddef>

namespace {
void WriteInts(RecordWriter& writer, const std::vector<std::int32_t>& values)
{
    writer.WriteCount(values.size());
    for (const std::int32_t value : values) writer.WriteI32(value);
}

void WriteLongs(RecordWriter& writer, const std::vector<std::int64_t>& values)
{
    writer.WriteCount(values.size());
    for (const std::int64_t value : values) writer.WriteI64(value);
}

std::vector<std::int32_t> ReadInts(RecordReader& reader)
{
    // The argument is the byte size of one element: 4 here for 32-bit values, 8 in ReadLongs.
    const std::size_t count = reader.ReadCount(4);
    std::vector<std::int32_t> values(count);
    for (std::int32_t& value : values) value = reader.ReadI32();
    return values;
}

std::vector<std::int64_t> ReadLongs(RecordReader& reader)
{
    const std::size_t count = reader.ReadCount(8);
    std::vector<std::int64_t> values(count);
    for (std::int64_t& value : values) value = reader.ReadI64();
    return values;
}
}  // namespace

// Sizes the arrays for saving, filled with zeros: 12 and 60 give 720 entries per level array and
// 60 postcard states. Zero or negative arguments give empty arrays, not a huge unsigned size.
PlayerData::PlayerData(int levelsPerPack, int numPacks)
{
    const auto levels = static_cast<std::size_t>(levelsPerPack > 0 && numPacks > 0 ? levelsPerPack * numPacks : 0);
    for (auto* array : {&levelOffsetArray, &completeArray, &movesPerfectArray, &movesTakenArray, &starsArray,
                        &timeTakenArray, &attemptsTakenArray, &hintsRemainingArray})
        array->assign(levels, 0);
    hintsLastTimeArray.assign(levels, 0);
    postcardCompleteStateArray.assign(static_cast<std::size_t>(numPacks > 0 ? numPacks : 0), 0);
}

void PlayerData::WriteRecord(RecordWriter& writer) const
{
    WriteInts(writer, levelOffsetArray);
    WriteInts(writer, completeArray);
    WriteInts(writer, movesPerfectArray);
    WriteInts(writer, movesTakenArray);
    WriteInts(writer, starsArray);
    WriteInts(writer, timeTakenArray);
    WriteInts(writer, attemptsTakenArray);
    WriteInts(writer, hintsRemainingArray);
    WriteLongs(writer, hintsLastTimeArray);
    WriteInts(writer, postcardCompleteStateArray);
}

// The version is ignored, so every record is read with this one layout. Array lengths come from
// the record itself and can differ from the current ones; LevelProgressControl fits them when
// copying.
std::optional<PlayerData> PlayerData::ReadRecord(RecordReader& reader, std::uint16_t /*version*/)
{
    PlayerData data;
    data.levelOffsetArray = ReadInts(reader);
    data.completeArray = ReadInts(reader);
    data.movesPerfectArray = ReadInts(reader);
    data.movesTakenArray = ReadInts(reader);
    data.starsArray = ReadInts(reader);
    data.timeTakenArray = ReadInts(reader);
    data.attemptsTakenArray = ReadInts(reader);
    data.hintsRemainingArray = ReadInts(reader);
    data.hintsLastTimeArray = ReadLongs(reader);
    data.postcardCompleteStateArray = ReadInts(reader);
    // One check at the end covers all the reads above: if any failed, the partly filled data is
    // dropped.
    if (!reader.Ok()) return std::nullopt;
    return data;
}
