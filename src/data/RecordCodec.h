#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

class RecordReader;
class RecordWriter;

// How Serializer stores one record type T. A record class names itself and its
// format version and writes and reads its own fields:
//   static constexpr std::string_view RecordClass = "CashImage";
//   static constexpr std::uint16_t RecordVersion = 1;
//   void WriteRecord(RecordWriter&) const;
//   static std::optional<T> ReadRecord(RecordReader&, std::uint16_t version);
// Types that are not such classes (an interface read as whichever class was
// stored, the saves index map, the photo list) specialise this template.
template <typename T>
struct RecordCodec {
    using Loaded = std::optional<T>;

    static bool Accepts(std::string_view storedClass) { return storedClass == T::RecordClass; }
    // The newest version of storedClass this build reads.
    static std::uint16_t KnownVersion(std::string_view /*storedClass*/) { return T::RecordVersion; }
    static std::string_view ClassOf(const T& /*record*/) { return T::RecordClass; }
    static std::uint16_t VersionOf(const T& /*record*/) { return T::RecordVersion; }
    static void Write(RecordWriter& writer, const T& record) { record.WriteRecord(writer); }
    static Loaded Read(RecordReader& reader, std::string_view /*storedClass*/, std::uint16_t version)
    {
        return T::ReadRecord(reader, version);
    }
};
