#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/data/History.h"
#include "src/data/ISavedWorkData.h"

class Texture2D;

// A saved 2D work. Its steps live in the history log beside the record file
// (the record's path + ".his"), opened by Apply or InitHistory and kept open
// while the work is being coloured; the log is never part of the record.
class SavedWorkData : public ISavedWorkData {
public:
    static constexpr std::string_view RecordClass = "SavedWorkData";
    static constexpr std::uint16_t RecordVersion = 1;

    SavedWorkData() = default;
    SavedWorkData(SavedWorkData&&) = default;
    SavedWorkData& operator=(SavedWorkData&&) = default;

    History* GetHistory2() override { return m_history.get(); }
    void Apply(NumberColoring& numberColoring) override;
    void InitHistory() override;
    std::string ToString() const override { return "SavedWorkData " + GetId(); }

    // What Apply hands to the colouring engine: the preview decoded into a
    // point-filtered texture (1 x 1 when it does not decode), with the history
    // log opened and filled, from steps stored in an older record or, for a
    // record without any history, one step per coloured preview pixel.
    std::shared_ptr<Texture2D> PrepareApply();

    std::string_view RecordClassName() const override { return RecordClass; }
    void WriteRecord(RecordWriter& writer) const override;
    static std::optional<SavedWorkData> ReadRecord(RecordReader& reader, std::uint16_t version);

private:
    void RebuildHistoryFromPreview();

    std::unique_ptr<History> m_history;
};
