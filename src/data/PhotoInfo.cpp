/*
 * Names photo sources and stores the photo list as a count followed by an id and a source number
 * per photo. Write and Read must keep that order.
 */
#include "src/data/PhotoInfo.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

namespace {
constexpr std::size_t PhotoMinBytes = 8;   // id length, source
}

const char* PhotoSourceName(PhotoSource source)
{
    switch (source) {
    case PhotoSource::Album: return "Album";
    case PhotoSource::Camera: return "Camera";
    case PhotoSource::Selfie: return "Selfie";
    case PhotoSource::Unknown: break;
    }
    // Also reached by a number outside the enum, since the switch has no default.
    return "Unknown";
}

void RecordCodec<PhotoList>::Write(RecordWriter& writer, const PhotoList& photos)
{
    writer.WriteCount(photos.size());
    for (const PhotoInfo& photo : photos) {
        writer.WriteString(photo.Id);
        writer.WriteI32(static_cast<std::int32_t>(photo.Source));
    }
}

RecordCodec<PhotoList>::Loaded RecordCodec<PhotoList>::Read(RecordReader& reader, std::string_view, std::uint16_t)
{
    PhotoList photos;
    const std::size_t count = reader.ReadCount(PhotoMinBytes);
    photos.reserve(count);
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        std::string id = reader.ReadString();
        const std::int32_t source = reader.ReadI32();
        // The range matches the PhotoSource values 0 to 3. The photo is still appended after a
        // failure, but the Ok check below then gives up the whole list.
        if (source < 0 || source > 3) reader.Fail("a photo source of " + std::to_string(source));
        photos.emplace_back(std::move(id), static_cast<PhotoSource>(source));
    }
    if (!reader.Ok()) return std::nullopt;
    return photos;
}
