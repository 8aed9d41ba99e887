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
//
// Every step reaches the log as it is painted, the record only at the next
// save, so after a kill the log may hold steps the record lacks. Opening the
// work brings the record up to its log: every logged cell is painted in, so
// the picture, its counts and its replay all show the same work.
class SavedWorkData : public ISavedWorkData {
public:
    static constexpr std::string_view RecordClass = "SavedWorkData";
    static constexpr std::uint16_t RecordVersion = 1;

    SavedWorkData() = default;
    SavedWorkData(SavedWorkData&&) = default;
    SavedWorkData& operator=(SavedWorkData&&) = default;

    History* GetHistory2() override { return m_history.get(); }
    // Hands the engine the preview as its progress picture, with the completed
    // flag and the history log, opened and filled: from steps stored in an
    // older record or, for a record without any history, one step per coloured
    // preview pixel (shuffled in memory, in pixel order in the log). A preview
    // that is not the picture's size, or does not decode, is not used: the work
    // then opens blank, with the cells of its log painted in.
    void Apply(IColoringEngine& numberColoring) override;
    void InitHistory() override;
    std::string ToString() const override { return "SavedWorkData " + GetId(); }

    std::string_view RecordClassName() const override { return RecordClass; }
    void WriteRecord(RecordWriter& writer) const override;
    static std::optional<SavedWorkData> ReadRecord(RecordReader& reader, std::uint16_t version);

private:
    void RebuildHistoryFromPreview(const Texture2D& preview);
    // Paints the logged cells the progress picture lacks; true when that finished the picture.
    bool BringUpToHistory(Texture2D& progress, const Texture2D& picture) const;

    std::unique_ptr<History> m_history;
};
