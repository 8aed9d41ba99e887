#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class RecordReader;
class RecordWriter;

// The progress file's record: per-level arrays of a pack-and-level puzzle
// store (levelsPerPack x numPacks entries each) and one entry per pack.
struct PlayerData {
    static constexpr std::string_view RecordClass = "PlayerData";
    static constexpr std::uint16_t RecordVersion = 1;

    PlayerData() = default;
    PlayerData(int levelsPerPack, int numPacks);

    std::vector<std::int32_t> levelOffsetArray;
    std::vector<std::int32_t> completeArray;
    std::vector<std::int32_t> movesPerfectArray;
    std::vector<std::int32_t> movesTakenArray;
    std::vector<std::int32_t> starsArray;
    std::vector<std::int32_t> timeTakenArray;
    std::vector<std::int32_t> attemptsTakenArray;
    std::vector<std::int32_t> hintsRemainingArray;
    std::vector<std::int64_t> hintsLastTimeArray;
    std::vector<std::int32_t> postcardCompleteStateArray;

    void WriteRecord(RecordWriter& writer) const;
    static std::optional<PlayerData> ReadRecord(RecordReader& reader, std::uint16_t version);
};
