#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "src/data/RecordCodec.h"

// An entry of the saves index: a save id and the local time of its last save,
// kept to the clock's full precision.
struct SavedWorkInfo {
    std::string Id;
    Clock::TimePoint DateTime{};

    SavedWorkInfo() = default;
    SavedWorkInfo(std::string id, Clock::TimePoint dateTime) : Id(std::move(id)), DateTime(dateTime) {}
    friend bool operator==(const SavedWorkInfo&, const SavedWorkInfo&) = default;
};

// The saves index: picture id to the saves of that picture, in the order they were first indexed.
using SavesIndex = std::map<std::string, std::vector<SavedWorkInfo>>;

template <>
struct RecordCodec<SavesIndex> {
    using Loaded = std::optional<SavesIndex>;
    static constexpr std::string_view RecordClass = "SavesIndex";
    static constexpr std::uint16_t RecordVersion = 1;

    static bool Accepts(std::string_view storedClass) { return storedClass == RecordClass; }
    static std::uint16_t KnownVersion(std::string_view) { return RecordVersion; }
    static std::string_view ClassOf(const SavesIndex&) { return RecordClass; }
    static std::uint16_t VersionOf(const SavesIndex&) { return RecordVersion; }
    static void Write(RecordWriter& writer, const SavesIndex& index);
    static Loaded Read(RecordReader& reader, std::string_view storedClass, std::uint16_t version);
};
