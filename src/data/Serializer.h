#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Xml.h"
#include "src/data/RecordCodec.h"
#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

namespace Serialization {

// The one place where records go to files and come back: binary record files
// for everything stored about the user and the caches, and XML text files for
// the catalogue. Files are replaced atomically, so a failed save keeps the
// previous file whole; every save answers whether it was written. Loads answer
// nothing for a missing, truncated, damaged or foreign file, or a record of
// another class, and log why (a missing binary file quietly).
//
// A binary record file is a header (magic, container version, the record's
// class name and format version, payload length and CRC-32) and the payload.
// Only files with this header, a known class and version, a length that
// matches the file exactly and a matching checksum are decoded.
class Serializer {
public:
    template <typename T>
    static bool SaveToFile(const std::string& fileName, const T& record, bool compressed = false);
    // For a cache file that can be fetched again: replaced atomically, but
    // nothing waits for the disk.
    template <typename T>
    static bool SaveCacheFile(const std::string& fileName, const T& record);
    // A file larger than maxBytes is refused before it is read; readers pass the bound of their kind of file.
    template <typename T>
    static typename RecordCodec<T>::Loaded LoadFromFile(const std::string& fileName, std::size_t maxBytes = Files::DefaultMaxReadBytes);
    template <typename T>
    static typename RecordCodec<T>::Loaded LoadFromStream(std::span<const std::uint8_t> bytes);

    template <typename T>
    static bool SaveToTextFile(const std::string& fileName, const T& record, bool compressed = false);
    template <typename T>
    static bool SaveCacheTextFile(const std::string& fileName, const T& record);
    template <typename T>
    static std::optional<T> LoadFromTextFile(const std::string& fileName);
    template <typename T>
    static std::optional<T> LoadFromTextStream(std::string_view text);

    // Makes an existing file writable again; does nothing when there is no file.
    static void SetNormalAttributesForFile(const std::string& fileName);

    // The non-generic halves, shared by every record type.
    static std::vector<std::uint8_t> Frame(std::string_view recordClass, std::uint16_t version,
                                           std::span<const std::uint8_t> payload);
    struct Framed {
        std::string recordClass;
        std::uint16_t version = 0;
        std::span<const std::uint8_t> payload;
    };
    // Nothing for bytes that are not a whole, intact record file; why goes in error.
    static std::optional<Framed> Unframe(std::span<const std::uint8_t> bytes, std::string& error);
    static bool WriteFile(const std::string& fileName, std::span<const std::uint8_t> bytes, std::string_view what,
                          FileDurability durability = FileDurability::Synced);
    static std::optional<std::vector<std::uint8_t>> ReadExistingFile(const std::string& fileName, std::size_t maxBytes);
    static bool WriteXmlText(const std::string& fileName, const XmlDocument& document, FileDurability durability = FileDurability::Synced);
    static void LogError(const std::string& message);
    static void LogDebug(const std::string& message);

private:
    template <typename T>
    static bool Save(const std::string& fileName, const T& record, FileDurability durability);
    template <typename T>
    static bool SaveText(const std::string& fileName, const T& record, FileDurability durability);

    template <typename T>
    static typename RecordCodec<T>::Loaded Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

template <typename T>
typename RecordCodec<T>::Loaded Serializer::Decode(std::span<const std::uint8_t> bytes, std::string& error)
{
    const std::optional<Framed> framed = Unframe(bytes, error);
    if (!framed) return {};
    if (!RecordCodec<T>::Accepts(framed->recordClass)) {
        error = "holds a " + framed->recordClass + " record, not the record asked for";
        return {};
    }
    if (framed->version > RecordCodec<T>::KnownVersion(framed->recordClass)) {
        error = "holds a " + framed->recordClass + " record of format version " + std::to_string(framed->version) +
                ", newer than this build reads";
        return {};
    }
    RecordReader reader(framed->payload);
    typename RecordCodec<T>::Loaded record = RecordCodec<T>::Read(reader, framed->recordClass, framed->version);
    if (!reader.Ok()) {
        error = "holds a damaged " + framed->recordClass + " record (" + reader.Failure() + ")";
        return {};
    }
    if (!record) {
        error = "holds a " + framed->recordClass + " record that could not be read";
        return {};
    }
    if (!reader.AtEnd()) {
        error = "has " + std::to_string(reader.Remaining()) + " bytes after its " + framed->recordClass + " record";
        return {};
    }
    return record;
}

template <typename T>
bool Serializer::SaveToFile(const std::string& fileName, const T& record, bool /*compressed*/)
{
    return Save(fileName, record, FileDurability::Synced);
}

template <typename T>
bool Serializer::SaveCacheFile(const std::string& fileName, const T& record)
{
    return Save(fileName, record, FileDurability::Cache);
}

template <typename T>
bool Serializer::Save(const std::string& fileName, const T& record, FileDurability durability)
{
    SetNormalAttributesForFile(fileName);
    RecordWriter writer;
    RecordCodec<T>::Write(writer, record);
    const std::string_view recordClass = RecordCodec<T>::ClassOf(record);
    return WriteFile(fileName, Frame(recordClass, RecordCodec<T>::VersionOf(record), writer.Bytes()), recordClass, durability);
}

template <typename T>
typename RecordCodec<T>::Loaded Serializer::LoadFromFile(const std::string& fileName, std::size_t maxBytes)
{
    LogDebug("LoadFromFile " + fileName);
    const std::optional<std::vector<std::uint8_t>> bytes = ReadExistingFile(fileName, maxBytes);
    if (!bytes) return {};
    std::string error;
    typename RecordCodec<T>::Loaded record = Decode<T>(*bytes, error);
    if (!record) LogError("data: record file \"" + fileName + "\" " + error + "; no record is read from it");
    return record;
}

template <typename T>
typename RecordCodec<T>::Loaded Serializer::LoadFromStream(std::span<const std::uint8_t> bytes)
{
    LogDebug("LoadFromStream ");
    std::string error;
    typename RecordCodec<T>::Loaded record = Decode<T>(bytes, error);
    if (!record) LogError("data: record of " + std::to_string(bytes.size()) + " bytes " + error + "; no record is read");
    return record;
}

template <typename T>
bool Serializer::SaveToTextFile(const std::string& fileName, const T& record, bool /*compressed*/)
{
    return SaveText(fileName, record, FileDurability::Synced);
}

template <typename T>
bool Serializer::SaveCacheTextFile(const std::string& fileName, const T& record)
{
    return SaveText(fileName, record, FileDurability::Cache);
}

template <typename T>
bool Serializer::SaveText(const std::string& fileName, const T& record, FileDurability durability)
{
    XmlDocument document;
    record.WriteXml(document);
    return WriteXmlText(fileName, document, durability);
}

template <typename T>
std::optional<T> Serializer::LoadFromTextFile(const std::string& fileName)
{
    LogDebug("text file : " + fileName);
    XmlDocument document;
    if (!document.Load(fileName)) return std::nullopt;   // the reader logged what failed
    return T::ReadXml(document.Root());
}

template <typename T>
std::optional<T> Serializer::LoadFromTextStream(std::string_view text)
{
    LogDebug("LoadFromTextStream ");
    XmlDocument document;
    if (!document.Parse(text)) return std::nullopt;   // the parser logged where the text broke
    return T::ReadXml(document.Root());
}

}  // namespace Serialization
