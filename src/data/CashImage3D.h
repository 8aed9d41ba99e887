#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "src/data/CashImage.h"
#include "src/data/SerializableQuaternion.h"
#include "src/data/SerializableVector3.h"

// The cached bytes of a voxel model, and once the model is loaded into the 3D
// scene, the cubes to colour per number, their total and the camera size.
// Only the model bytes are stored; the counts are worked out at every load.
class CashImage3D {
public:
    static constexpr std::string_view RecordClass = "CashImage3D";
    static constexpr std::uint16_t RecordVersion = 1;

    CashImage3D() = default;
    explicit CashImage3D(const CashImage& image) : vox(image.Bytes) {}
    explicit CashImage3D(std::vector<std::uint8_t> bytes) : vox(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Vox() const { return vox; }
    std::int64_t CubesCount() const { return MaxVisibleCount; }
    // Null until the counts are worked out; the 3D game counts it down as cubes are coloured.
    std::map<int, int>* ColorsCount() { return m_hasColorCount ? &colorCount : nullptr; }
    const std::map<int, int>* ColorsCount() const { return m_hasColorCount ? &colorCount : nullptr; }
    float GetCamSize() const { return CamSize; }
    void SetCamSize(float size) { CamSize = size; }
    // The fixed pose of the 3D scene's cameras, new on every read.
    SerializableVector3 Position() const { return {0.0f, 0.0f, 0.0f}; }
    SerializableQuaternion Rotation() const;

    // The counts from a loaded model: its size in voxels, the palette entries
    // its visible voxels use (in numbering order) and the voxel count per
    // palette entry. Number n (from 1) is the n-th used entry.
    void InitWithStatistics(int sizeX, int sizeY, int sizeZ, std::span<const int> usedPallate,
                            std::span<const int> colorCountArray);

    void WriteRecord(RecordWriter& writer) const;
    static std::optional<CashImage3D> ReadRecord(RecordReader& reader, std::uint16_t version);

    std::vector<std::uint8_t> vox;
    std::int64_t MaxVisibleCount = 0;
    std::map<int, int> colorCount;
    float CamSize = 0.0f;

private:
    bool m_hasColorCount = false;
};
