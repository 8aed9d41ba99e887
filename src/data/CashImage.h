#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class RecordReader;
class RecordWriter;

// The cached bytes of a catalogue picture: its PNG file exactly as fetched.
// Its cache file (downloads folder + Id + ".png") is a binary record, not a plain PNG.
class CashImage {
public:
    static constexpr std::string_view RecordClass = "CashImage";
    static constexpr std::uint16_t RecordVersion = 1;

    CashImage() = default;
    explicit CashImage(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}

    std::vector<std::uint8_t> Bytes;

    void WriteRecord(RecordWriter& writer) const;
    static std::optional<CashImage> ReadRecord(RecordReader& reader, std::uint16_t version);
};
