#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/data/ShortVector2.h"

class RecordReader;
class RecordWriter;

// The cells one user action coloured, in painting order. Its text form is
// one history log line: "x:y;" for every cell.
class HistoryStep {
public:
    std::vector<ShortVector2> Vectors;

    void Add(ShortVector2 cell) { Vectors.push_back(cell); }
    std::string ToString() const;
    friend bool operator==(const HistoryStep&, const HistoryStep&) = default;

    // Nested inside older saved-work records.
    void WriteRecord(RecordWriter& writer) const;
    static std::optional<HistoryStep> ReadRecord(RecordReader& reader);
};
