/*
 * Writes and reads the saves index as nested lists: a picture count, then for each picture its id,
 * a save count, and each save's id and time. Times travel as signed 64-bit nanoseconds since the
 * clock's epoch. Reading gives the whole index or nothing.
 */
#include "src/data/SavedWorkInfo.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

#include <chrono>

namespace {
// Smallest sizes, with empty ids: 4 + 4 bytes for a key and 4 + 8 for an entry.
constexpr std::size_t KeyMinBytes = 8;     // key length, entry count
constexpr std::size_t EntryMinBytes = 12;  // id length, time

std::int64_t ToNanoseconds(Clock::TimePoint moment)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

// The cast fits the clock's own tick and drops any remainder: with 100 ns ticks, 250 becomes 2
// ticks.
Clock::TimePoint FromNanoseconds(std::int64_t nanoseconds)
{
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}
}  // namespace

void RecordCodec<SavesIndex>::Write(RecordWriter& writer, const SavesIndex& index)
{
    writer.WriteCount(index.size());
    for (const auto& [imageId, saves] : index) {
        writer.WriteString(imageId);
        writer.WriteCount(saves.size());
        for (const SavedWorkInfo& save : saves) {
            writer.WriteString(save.Id);
            writer.WriteI64(ToNanoseconds(save.DateTime));
        }
    }
}

RecordCodec<SavesIndex>::Loaded RecordCodec<SavesIndex>::Read(RecordReader& reader, std::string_view, std::uint16_t)
{
    SavesIndex index;
    const std::size_t keys = reader.ReadCount(KeyMinBytes);
    for (std::size_t k = 0; k < keys && reader.Ok(); ++k) {
        std::string imageId = reader.ReadString();
        const std::size_t count = reader.ReadCount(EntryMinBytes);
        std::vector<SavedWorkInfo> saves;
        saves.reserve(count);
        for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
            std::string id = reader.ReadString();
            const std::int64_t nanoseconds = reader.ReadI64();
            saves.emplace_back(std::move(id), FromNanoseconds(nanoseconds));
        }
        // emplace keeps the first entry and reports the duplicate, which fails the whole index.
        // After an earlier read failure this adds nothing, as Fail keeps the first message.
        if (!index.emplace(std::move(imageId), std::move(saves)).second) reader.Fail("a picture id stored twice");
    }
    if (!reader.Ok()) return std::nullopt;
    return index;
}
