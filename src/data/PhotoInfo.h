#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/RecordCodec.h"

enum class PhotoSource : std::int32_t { Unknown = 0, Album = 1, Camera = 2, Selfie = 3 };

const char* PhotoSourceName(PhotoSource source);   // "Unknown", "Album", "Camera", "Selfie"

// One photo page of the photo list; its picture is the downloads folder + Id + ".png".
struct PhotoInfo {
    std::string Id;
    PhotoSource Source = PhotoSource::Unknown;

    PhotoInfo() = default;
    PhotoInfo(std::string id, PhotoSource source) : Id(std::move(id)), Source(source) {}
    friend bool operator==(const PhotoInfo&, const PhotoInfo&) = default;
};

// The photo list, in the order the photos were added.
using PhotoList = std::vector<PhotoInfo>;

template <>
struct RecordCodec<PhotoList> {
    using Loaded = std::optional<PhotoList>;
    static constexpr std::string_view RecordClass = "PhotoList";
    static constexpr std::uint16_t RecordVersion = 1;

    static bool Accepts(std::string_view storedClass) { return storedClass == RecordClass; }
    static std::uint16_t KnownVersion(std::string_view) { return RecordVersion; }
    static std::string_view ClassOf(const PhotoList&) { return RecordClass; }
    static std::uint16_t VersionOf(const PhotoList&) { return RecordVersion; }
    static void Write(RecordWriter& writer, const PhotoList& photos);
    static Loaded Read(RecordReader& reader, std::string_view storedClass, std::uint16_t version);
};
