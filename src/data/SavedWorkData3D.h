#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/ISavedWorkData.h"

// A saved 3D work: the common fields and one coloured flag per cube, in the
// 3D game's cube order. It has no history log.
class SavedWorkData3D : public ISavedWorkData {
public:
    static constexpr std::string_view RecordClass = "SavedWorkData3D";
    static constexpr std::uint16_t RecordVersion = 1;

    SavedWorkData3D() = default;
    SavedWorkData3D(SavedWorkData3D&&) = default;
    SavedWorkData3D& operator=(SavedWorkData3D&&) = default;

    using ISavedWorkData::Init;
    void Init(ImageInfo imageInfo, std::vector<std::uint8_t> preview, bool completed,
              const std::optional<std::vector<HistoryStep>>& history, std::vector<bool> progress);

    void Apply(IColoringEngine& /*numberColoring*/) override {}
    void InitHistory() override {}
    std::string ToString() const override { return "SavedWorkData3D " + GetId(); }

    std::vector<bool> Progress;

    std::string_view RecordClassName() const override { return RecordClass; }
    void WriteRecord(RecordWriter& writer) const override;
    static std::optional<SavedWorkData3D> ReadRecord(RecordReader& reader, std::uint16_t version);
};
