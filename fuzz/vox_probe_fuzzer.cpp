// The first look at fetched bytes said to be a voxel model, and the cached
// model record made from bytes that pass it.
#include "fuzz/FuzzSupport.h"

#include "src/data/CashImage3D.h"
#include "src/data/Serializer.h"
#include "src/data/VoxProbe.h"

using Serialization::Serializer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    const Fuzz::Bytes bytes(data, data + size);
    std::string why;
    if (!VoxProbe::LooksLikeVox(bytes, why)) {
        Fuzz::Require(!why.empty(), "bytes were refused as a model without a reason");
        return 0;
    }
    const CashImage3D model(bytes);
    RecordWriter writer;
    model.WriteRecord(writer);
    const auto again = Serializer::LoadFromStream<CashImage3D>(
        Serializer::Frame(CashImage3D::RecordClass, CashImage3D::RecordVersion, writer.Bytes()));
    Fuzz::Require(again.has_value(), "a model that passed the probe was cached in a record that does not read");
    return 0;
}
