/*
 * Stores a model's vox bytes as a record and works out its size and colour statistics. The record
 * holds only vox, so the statistics need InitWithStatistics.
 */
#include "src/data/CashImage3D.h"

#include "engine/core/Math.h"
#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

#include <cmath>

SerializableQuaternion CashImage3D::Rotation() const
{
    return SerializableQuaternion::FromQuaternion(Quaternion::Euler(22.0f, -35.0f, 0.0f));
}

void CashImage3D::InitWithStatistics(int sizeX, int sizeY, int sizeZ, std::span<const int> usedPallate,
                                     std::span<const int> colorCountArray)
{
    // Squares are summed in 64 bits, as large sizes would overflow an int. CamSize is the box's
    // diagonal: 3, 4, 12 gives the root of 169, 13.
    const long long squares = static_cast<long long>(sizeX) * sizeX + static_cast<long long>(sizeY) * sizeY +
                              static_cast<long long>(sizeZ) * sizeZ;
    CamSize = std::sqrt(static_cast<float>(squares));
    MaxVisibleCount = 0;
    colorCount.clear();
    m_hasColorCount = true;
    for (std::size_t i = 0; i < usedPallate.size(); ++i) {
        const int entry = usedPallate[i];
        // A used entry always has a count; an index outside the table counts no cubes rather than reading past it.
        const int cubes = entry >= 0 && static_cast<std::size_t>(entry) < colorCountArray.size() ? colorCountArray[entry] : 0;
        // Keys are positions in usedPallate counted from 1, not palette indexes: {4, 0} with
        // counts 10 and 5 gives 1 -> 10, 2 -> 5 and a total of 15.
        colorCount[static_cast<int>(i) + 1] = cubes;
        MaxVisibleCount += cubes;
    }
}

void CashImage3D::WriteRecord(RecordWriter& writer) const { writer.WriteBytes(vox); }

std::optional<CashImage3D> CashImage3D::ReadRecord(RecordReader& reader, std::uint16_t)
{
    CashImage3D model(reader.ReadBytes());
    if (!reader.Ok()) return std::nullopt;
    return model;
}
