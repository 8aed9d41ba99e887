// Binary record files: the container (header, class, version, length, checksum)
// on the whole input, and every record class's payload on the same bytes framed
// with a checksum that holds, so the payload readers are reached at all. A
// record that reads must write back into bytes that read again to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "src/daily/PlayerData.h"
#include "src/data/CashImage.h"
#include "src/data/CashImage3D.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/PhotoInfo.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorkInfo.h"
#include "src/data/Serializer.h"

#include <string>

using Serialization::Serializer;

namespace {
template <typename T>
const auto& Value(const typename RecordCodec<T>::Loaded& loaded)
{
    return *loaded;
}

template <typename T>
Fuzz::Bytes Encode(const typename RecordCodec<T>::Loaded& loaded)
{
    RecordWriter writer;
    RecordCodec<T>::Write(writer, Value<T>(loaded));
    const auto& record = Value<T>(loaded);
    return Serializer::Frame(RecordCodec<T>::ClassOf(record), RecordCodec<T>::VersionOf(record), writer.Bytes());
}

template <typename T>
void RoundTrip(const typename RecordCodec<T>::Loaded& loaded, const std::string& what)
{
    const Fuzz::Bytes written = Encode<T>(loaded);
    const typename RecordCodec<T>::Loaded again = Serializer::LoadFromStream<T>(written);
    Fuzz::Require(static_cast<bool>(again), what + " read, but what it writes does not read back");
    Fuzz::Require(Encode<T>(again) == written, what + " does not write back the same after a second read");
}

template <typename T>
void ReadAs(std::span<const std::uint8_t> file, const std::string& what)
{
    if (const typename RecordCodec<T>::Loaded loaded = Serializer::LoadFromStream<T>(file)) RoundTrip<T>(loaded, what);
}

// The input as the payload of every class, framed as the game frames it.
template <typename T>
void ReadPayloadAs(std::string_view recordClass, std::uint16_t version, std::span<const std::uint8_t> payload)
{
    ReadAs<T>(Serializer::Frame(recordClass, version, payload), std::string(recordClass) + " payload");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    const std::span<const std::uint8_t> input(data, size);

    ReadAs<ISavedWorkData>(input, "saved work file");
    ReadAs<CashImage>(input, "cached picture file");
    ReadAs<CashImage3D>(input, "cached model file");
    ReadAs<SavesIndex>(input, "saves index file");
    ReadAs<PhotoList>(input, "photo list file");
    ReadAs<PlayerData>(input, "daily progress file");

    ReadPayloadAs<ISavedWorkData>(SavedWorkData::RecordClass, SavedWorkData::RecordVersion, input);
    ReadPayloadAs<ISavedWorkData>(SavedWorkData3D::RecordClass, SavedWorkData3D::RecordVersion, input);
    ReadPayloadAs<CashImage>(CashImage::RecordClass, CashImage::RecordVersion, input);
    ReadPayloadAs<CashImage3D>(CashImage3D::RecordClass, CashImage3D::RecordVersion, input);
    ReadPayloadAs<SavesIndex>(RecordCodec<SavesIndex>::RecordClass, RecordCodec<SavesIndex>::RecordVersion, input);
    ReadPayloadAs<PhotoList>(RecordCodec<PhotoList>::RecordClass, RecordCodec<PhotoList>::RecordVersion, input);
    ReadPayloadAs<PlayerData>(PlayerData::RecordClass, PlayerData::RecordVersion, input);
    return 0;
}
